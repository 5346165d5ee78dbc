#pragma once
// A scene object: name, tag, active flag, a position node in a hierarchy, and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Component;
class Scene;

class Node final : public Object {
 public:
  std::string name;
  std::string tag;

  // Creates a node in the scene being built (or the loaded scene), under `parent` if given.
  static Node* Create(std::string name, Node* parent = nullptr);
  // First node of that name, active in the hierarchy, in creation order; null if none.
  static Node* Find(std::string_view name);
  // Every active node of that name, in creation order.
  static std::vector<Node*> FindAll(std::string_view name);
  // First active node with that tag; null if none.
  static Node* FindWithTag(std::string_view tag);
  // Deferred to the end of the frame; the whole subtree goes.
  static void Destroy(Node* node);
  // Makes a copy of a node tree with copies of the components that support cloning.
  static Node* Clone(const Node* original, Node* parent = nullptr);

  ~Node() override;

  // Hierarchy.
  Node* Parent() const { return parent_; }
  void SetParent(Node* parent, bool keepWorldPose = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const;  // null (and a log line) when out of range
  Node* FindChild(std::string_view childName) const;  // depth-first, any depth
  Node* Root();
  int SiblingIndex() const;
  bool IsChildOf(const Node* ancestor) const;

  // Local pose, relative to the parent.
  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }

  // World pose.
  // World pose, recomputed only after a change up the chain (inline: asked for very often).
  Vec3 Position() const {
    if (worldDirty_) UpdateWorld();
    return worldPosition_;
  }
  Quat Rotation() const {
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
  }
  Vec3 LossyScale() const {
    if (worldDirty_) UpdateWorld();
    return worldScale_;
  }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPose(const Vec3& p, const Quat& q);
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  // Turns the node so its +z axis points at `point`.
  void LookAt(const Vec3& point, const Vec3& up = math::kUp);
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Mat4 LocalToWorld() const;

  // Activity.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Components, in the order they were added.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // The first component that is a T. Answers are kept until a component comes or goes:
  // game code asks every frame, and a dynamic_cast over every component showed in profiles.
  template <class T>
  T* GetComponent() const {
    const void* key = &kLookupKey<T>;
    for (const Lookup& l : lookups_)
      if (l.key == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        break;
      }
    lookups_.push_back({key, static_cast<void*>(const_cast<std::remove_cv_t<T>*>(found))});
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (Node* ch : children_) {
      if (!includeInactive && !ch->active_) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Survives scene loads (moved to the top level if it has a parent).
  void KeepAcrossLoads();
  bool KeptAcrossLoads() const;
  bool IsDestroyPending() const { return destroyPending_; }

 private:
  friend class World;
  friend class Component;
  explicit Node(std::string n);
  void Attach(std::unique_ptr<Component> c);
  void MarkDirty() const;
  // Stores value in field unless it holds those very bits already; true when it did.
  template <class T>
  static bool Keep(T& field, const T& value);
  void UpdateWorld() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Node* ch : children_)
      if (includeInactive || ch->active_) ch->CollectInChildren(out, includeInactive);
  }

  // One address per looked-up type.
  template <class T>
  static constexpr char kLookupKey = 0;
  struct Lookup {
    const void* key;
    void* found;  // a T*, or null: no component is a T
  };

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;  // cleared whenever components_ changes
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable bool worldDirty_ = true;
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  bool active_ = true;
  bool keep_ = false;
  bool destroyPending_ = false;
};
