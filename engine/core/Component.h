#pragma once
// Base of every behaviour attached to a node. All hooks are optional; one that is not
// overridden costs nothing per frame (the engine drops the component from that list).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* GetNode() const { return node_; }
  template <class T>
  T* GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
  }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyPending() const { return destroyPending_; }
  bool HasStarted() const { return started_; }

  // Hooks, named after the moments they mark.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { wantsUpdate_ = false; }
  virtual void OnFixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnLookAtPass() { wantsLookAtPass_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Delayed calls by name, in scaled game time. Names must be registered with Callable.
  void CallLater(std::string_view method, float delaySeconds);
  void CancelCalls(std::string_view method);
  void CancelCalls();
  bool IsCallPending(std::string_view method) const;
  // Calls a registered method now; false (and a log line) when the name is unknown.
  bool CallByName(std::string_view method);

  // Deferred to the end of the frame.
  static void Destroy(Component* component);

  // Adds a copy of this component to `target` (for Node::Clone); components that are
  // not meant to be copied return null and are left out of the copy.
  virtual Component* CloneTo(Node& target) const { return nullptr; }

  // A short type name for log lines.
  virtual std::string TypeName() const;

 protected:
  // Registers a method that may be called by name; done once, in the constructor.
  template <class T>
  void Callable(std::string name, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    callables_.emplace_back(std::move(name), [self, method] { (self->*method)(); });
  }

 private:
  friend class World;
  friend class Node;
  const std::function<void()>* FindCallable(std::string_view name) const;

  Node* node_ = nullptr;
  std::vector<std::pair<std::string, std::function<void()>>> callables_;
  bool enabled_ = true;
  bool enabledInWorld_ = false;  // OnEnable has run and OnDisable has not
  bool created_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool wantsLookAtPass_ = true;
};
