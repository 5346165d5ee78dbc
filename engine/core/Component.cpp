/*
 * Ties a component to the World singleton, which handles enabling, delayed calls and destruction.
 * Calls by name are resolved here, against the name and function pairs that Callable put in
 * callables_.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/World.h"

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not trigger another refresh.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!World::Get().Building()) World::Get().RefreshEnabled(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy(); }

// The pointer leads into callables_, so it holds only while that list is unchanged. With duplicate
// names the first one registered wins.
const std::function<void()>* Component::FindCallable(std::string_view name) const {
  for (const auto& [n, f] : callables_)
    if (n == name) return &f;
  return nullptr;
}

void Component::CallLater(std::string_view method, float delaySeconds) {
  // Checked now so that a wrong name is logged where the call was requested, not when the delay
  // ends.
  if (!FindCallable(method)) {
    Log::Debug(TypeName() + " has no method named '" + std::string(method) + "' to call later");
    return;
  }
  World::Get().ScheduleCall(this, std::string(method), delaySeconds);
}

void Component::CancelCalls(std::string_view method) { World::Get().CancelCalls(this, method, false); }
void Component::CancelCalls() { World::Get().CancelCalls(this, {}, true); }
bool Component::IsCallPending(std::string_view method) const { return World::Get().IsCallPending(this, method); }

bool Component::CallByName(std::string_view method) {
  const auto* f = FindCallable(method);
  if (!f) {
    Log::Debug(TypeName() + " has no method named '" + std::string(method) + "'");
    return false;
  }
  (*f)();
  return true;
}

void Component::Destroy(Component* component) { World::Get().QueueDestroy(component); }

std::string Component::TypeName() const {
  // Mangled names are good enough for a log line; strip the length prefix of plain names.
  std::string n = typeid(*this).name();
  size_t i = 0;
  while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
  // "6Player" becomes "Player"; a name with no leading digits is returned whole.
  return i > 0 && i < n.size() ? n.substr(i) : n;
}
