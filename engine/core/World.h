#pragma once
// The engine's live state: nodes, component lists, delayed calls, systems, scenes.
// Game code does not use it directly; Node, Component, Scenes and Application do.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

class World {
 public:
  static World& Get();

  // One whole frame of the loop (input, fixed steps, updates, delayed calls,
  // animation and look-at, deferred work, render).
  void Frame(float unscaledDt);
  // The frame without its render: one simulation frame (input up to deferred work).
  void Simulate(float unscaledDt);
  // The render hooks only: draws the state the last simulation frame left.
  void Draw();
  // Destroys every node (kept ones too), drops pending calls and resets time.
  void Shutdown();
  // Shutdown, then every system's Reset, the scene registry and the quality level: the
  // state a fresh process starts with.
  void Reset();

  void AddSystem(System* s);
  void RemoveSystem(System* s);

  // Used by Node, Component and Scenes.
  Node* NewNode(std::string name, Node* parent);
  void Register(Component* c);
  void RefreshEnabled(Node* root);
  void RefreshEnabled(Component* c);
  void QueueDestroy(Node* n);
  void QueueDestroy(Component* c);
  void QueueLoad(int buildIndex);
  void LoadNow(int buildIndex);
  void Build(const SceneBuilder& builder, int buildIndex, std::string name);
  void ScheduleCall(Component* c, const std::string& method, float delay);
  void CancelCalls(const Component* c, std::string_view method, bool all);
  bool IsCallPending(const Component* c, std::string_view method) const;
  Node* FindNode(std::string_view name, bool byTag) const;
  std::vector<Node*> FindAllNodes(std::string_view name) const;
  const Scene& ActiveScene() const { return scene_; }
  bool Building() const { return building_; }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }

  struct Registered {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  std::vector<Registered> registry;

 private:
  struct Call {
    double due;
    unsigned long long seq;
    Ref<Component> target;
    std::string method;
  };
  // Components that may still want one hook, in creation order. One whose hook is the
  // default leaves on its first pass; a destroyed one leaves a hole that a later pass closes,
  // so a pass never shifts under a hook that destroys.
  struct HookList {
    std::vector<Component*> items;
    bool holes = false;
    int passes = 0;  // passes running (a hook may start another)
  };
  void RunStarts();
  void RunHook(HookList& list, bool Component::*wants, void (Component::*hook)());
  void RunCalls();
  void RunDeferred();
  void DestroyNodeNow(Node* n);
  void DestroyComponentNow(Component* c);
  void CreateQueued();
  std::vector<System*> SortedSystems() const;

  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Component*> components_;   // creation order, all live components
  HookList fixedHooks_, updateHooks_, lookAtHooks_;
  std::vector<Component*> startQueue_;
  bool startsDue_ = false;  // a component was queued or enabled since the last start pass
  std::vector<Component*> createQueue_;  // built but not yet created
  std::vector<Node*> destroyNodes_;
  std::vector<Component*> destroyComponents_;
  std::vector<Call> calls_;
  std::vector<System*> systems_;
  unsigned long long nextSeq_ = 0;
  double fixedAccumulator_ = 0.0;
  int pendingLoad_ = -1;
  bool building_ = false;
  Scene scene_;
};
