#pragma once
// The one instance of a component class that the rest of the game reaches by
// T::Instance(). Two rules:
//  - Claim: the first instance marks itself and survives scene loads; a later duplicate is
//    destroyed at creation (its whole object, or only its component).
//  - Track: the latest instance is the one (a per-scene hub).
// Either way Release, from OnDestroy, frees the place, so Instance() never points at a dead
// component and a fresh world may claim again.
#include "engine/core/Component.h"
#include "engine/core/Node.h"

template <class T>
class Singleton {
 public:
  static T* Instance() { return instance_; }

 protected:
  enum class Duplicate { DestroyObject, DestroyComponent };

  // Returns false for a duplicate (which is then on its way out).
  static bool Claim(T* self, Duplicate duplicate = Duplicate::DestroyObject) {
    if (instance_) {
      if (duplicate == Duplicate::DestroyObject) {
        if (Node* node = self->GetNode()) Node::Destroy(node);
      } else {
        Component::Destroy(self);
      }
      return false;
    }
    instance_ = self;
    if (Node* node = self->GetNode()) node->KeepAcrossLoads();
    return true;
  }
  static void Track(T* self) { instance_ = self; }
  static void Release(T* self) {
    if (instance_ == self) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};
