/*
 * Keeps the node tree, its cached world poses and its active flags. Local pose is the stored
 * truth: world setters convert into the parent's frame, and UpdateWorld recomputes the world
 * values on demand after MarkDirty has flagged a subtree. Components are owned by their node,
 * while parent and child links are plain pointers. Creation, lookup and destruction go through
 * World, which is also told to refresh enabled states when activity changes, except while it is
 * building.
 */
#include "engine/core/Node.h"

#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

Node::Node(std::string n) : name(std::move(n)) {}
Node::~Node() = default;

Node* Node::Create(std::string n, Node* parent) { return World::Get().NewNode(std::move(n), parent); }
Node* Node::Find(std::string_view n) { return World::Get().FindNode(n, false); }
std::vector<Node*> Node::FindAll(std::string_view n) { return World::Get().FindAllNodes(n); }
Node* Node::FindWithTag(std::string_view t) { return World::Get().FindNode(t, true); }
void Node::Destroy(Node* node) { World::Get().QueueDestroy(node); }

Node* Node::Clone(const Node* original, Node* parent) {
  if (!original) return nullptr;
  Node* copy = Create(original->name, parent);
  // Built inactive so the copied components see one OnEnable, when the copy goes live.
  copy->active_ = false;
  copy->tag = original->tag;
  copy->localPosition_ = original->localPosition_;
  copy->localRotation_ = original->localRotation_;
  copy->localScale_ = original->localScale_;
  copy->MarkDirty();
  for (const auto& c : original->components_) c->CloneTo(*copy);
  // Children go live with the top copy: their own SetActive runs while this node is still
  // inactive, so they stay inactive in the hierarchy until the last step.
  for (const Node* ch : original->children_) Clone(ch, copy);
  copy->SetActive(original->active_);
  return copy;
}

void Node::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  // A cached null may be wrong now that there is one more component, so all answers go before
  // World hears of it.
  lookups_.clear();
  World::Get().Register(raw);
}

// ---- hierarchy ----
void Node::SetParent(Node* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so making a node its own parent is refused too. A cycle would
  // make every walk up the tree endless.
  for (Node* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Debug("SetParent: '" + name + "' cannot become a child of its own descendant");
      return;
    }
  }
  // World pose and activity must be read before the links change, as both depend on the old
  // parent.
  const Vec3 wp = Position();
  const Quat wr = Rotation();
  const Vec3 ws = LossyScale();
  const bool wasActive = ActiveInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  // The node becomes the last child, whatever its index was under the old parent.
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * wr);
      const Vec3 ps = parent_->LossyScale();
      // World scale 2 under a parent scale of 4 gives local 0.5. An axis where the parent has
      // scale 0 keeps the world value, avoiding a division by zero.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the world pose is kept, since the cache must be rebuilt from the new parent.
  // The reads above left this node clean, so the flag does reach the subtree.
  MarkDirty();
  if (wasActive != ActiveInHierarchy() && !World::Get().Building()) World::Get().RefreshEnabled(this);
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Debug("GetChild: '" + name + "' has no child " + std::to_string(index));
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// The node itself is not tested, inactive children count, and a match deep under the first child
// comes before a direct second child.
Node* Node::FindChild(std::string_view childName) const {
  for (Node* ch : children_) {
    if (ch->name == childName) return ch;
    if (Node* deeper = ch->FindChild(childName)) return deeper;
  }
  return nullptr;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

int Node::SiblingIndex() const {
  // A top-level node has no sibling list here, so it reports 0.
  if (!parent_) return 0;
  const auto& c = parent_->children_;
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] == this) return static_cast<int>(i);
  return 0;
}

// A node counts as a child of itself.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// ---- pose ----
void Node::MarkDirty() const {
  // A clean node has clean ancestors, so below a dirty node everything is dirty already.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (const Node* ch : children_) ch->MarkDirty();
}

void Node::UpdateWorld() const {
  if (!worldDirty_) return;
  if (parent_) {
    // Cleaning the ancestors first upholds the rule MarkDirty relies on: a clean node never sits
    // below a dirty one.
    parent_->UpdateWorld();
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
    // A parent at x 10 with scale 2 and no rotation puts local x 1 at world x 12.
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

// A pose set to exactly what it was (to the bit: -0 and +0 differ) leaves the cached world
// pose right, so the node and its subtree stay clean: standing footballers and settled
// markers are set every step.
template <class T>
bool Node::Keep(T& field, const T& value) {
  // Compares bytes, which is why the rotation setters normalize first: the comparison is then with
  // the value that would really be stored.
  if (std::memcmp(&field, &value, sizeof(T)) == 0) return true;
  field = value;
  return false;
}

void Node::SetLocalPosition(const Vec3& p) {
  if (!Keep(localPosition_, p)) MarkDirty();
}
void Node::SetLocalRotation(const Quat& q) {
  if (!Keep(localRotation_, glm::normalize(q))) MarkDirty();
}
void Node::SetLocalScale(const Vec3& s) {
  if (!Keep(localScale_, s)) MarkDirty();
}


void Node::SetPosition(const Vec3& p) {
  // The comparison is made on the local value, so a node can stay clean only if its place relative
  // to the parent is unchanged.
  if (!Keep(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p)) MarkDirty();
}

void Node::SetRotation(const Quat& q) {
  if (!Keep(localRotation_, parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q)))
    MarkDirty();
}

// The order does not matter, as each setter depends only on the parent's pose.
void Node::SetPose(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Node::Forward() const { return Rotation() * math::kForward; }
Vec3 Node::Right() const { return Rotation() * math::kRight; }
Vec3 Node::Up() const { return Rotation() * math::kUp; }

void Node::LookAt(const Vec3& point, const Vec3& up) {
  const Vec3 d = point - Position();
  if (glm::length(d) < 1e-6f) return;  // looking at itself: keep the rotation
  SetRotation(math::LookRotation(d, up));
}

Vec3 Node::TransformPoint(const Vec3& local) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
  UpdateWorld();
  // Undoes TransformPoint in reverse: position, then rotation, then scale. An axis with scale 0
  // cannot be undone and is left undivided.
  const Vec3 r = glm::inverse(worldRotation_) * (world - worldPosition_);
  return Vec3(worldScale_.x != 0 ? r.x / worldScale_.x : r.x, worldScale_.y != 0 ? r.y / worldScale_.y : r.y,
              worldScale_.z != 0 ? r.z / worldScale_.z : r.z);
}

// Directions are only rotated, so position and scale have no effect and the length is kept.
Vec3 Node::TransformDirection(const Vec3& local) const { return Rotation() * local; }
Vec3 Node::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

Mat4 Node::LocalToWorld() const {
  UpdateWorld();
  // Scale applies first, then rotation, then translation, matching TransformPoint.
  Mat4 m = glm::translate(Mat4(1.0f), worldPosition_) * glm::mat4_cast(worldRotation_);
  return glm::scale(m, worldScale_);
}

// ---- activity ----
bool Node::ActiveInHierarchy() const {
  // One inactive ancestor is enough to make the node inactive, whatever its own flag says.
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // While World is building, only the flag changes and no refresh is requested.
  if (!World::Get().Building()) World::Get().RefreshEnabled(this);
}

void Node::KeepAcrossLoads() {
  // Detached with its world pose kept, so it does not visibly move and no longer depends on a
  // parent that may go.
  if (parent_) SetParent(nullptr, true);
  keep_ = true;
}

// The flag covers the whole subtree, so a child of a kept node is kept without a flag of its own.
bool Node::KeptAcrossLoads() const {
  for (const Node* n = this; n; n = n->parent_)
    if (n->keep_) return true;
  return false;
}
