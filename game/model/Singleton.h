#pragma once
// The rule the long-lived managers share: the first instance marks itself created and
// survives scene loads; a later duplicate destroys its whole object at creation.
#include "engine/core/Component.h"

template <class T>
class LongLivedSingleton {
 public:
  static T* Instance() { return sInstance; }

 protected:
  // Returns false for a duplicate (whose object is then on its way out).
  static bool Claim(T* self) {
    if (isCreated) {
      Node::Destroy(self->GetNode());
      return false;
    }
    isCreated = true;
    self->GetNode()->KeepAcrossLoads();
    sInstance = self;
    return true;
  }
  // The first instance goes only at shutdown; a fresh world may then claim again.
  static void Release(T* self) {
    if (sInstance == self) {
      sInstance = nullptr;
      isCreated = false;
    }
  }

 private:
  static inline bool isCreated = false;
  static inline T* sInstance = nullptr;
};
