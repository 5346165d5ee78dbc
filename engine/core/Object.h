#pragma once
// Base of everything a handle can point at. Each object owns one slot of a registry;
// the slot's generation changes when the object dies, so stale handles read as null.
#include <cstdint>

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t HandleSlot() const { return slot_; }
  uint32_t HandleGeneration() const { return generation_; }

  // The live object in a slot, or null when it died (or the slot was reused).
  static Object* Resolve(uint32_t slot, uint32_t generation);

 private:
  uint32_t slot_;
  uint32_t generation_;
};

// A weak, non-owning handle that reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) { Set(p); }  // NOLINT: implicit on purpose, handles replace raw pointers
  Ref& operator=(T* p) {
    Set(p);
    return *this;
  }
  T* Get() const {
    if (slot_ == kNone) return nullptr;
    return static_cast<T*>(Object::Resolve(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  void Set(T* p) {
    if (p) {
      slot_ = p->HandleSlot();
      generation_ = p->HandleGeneration();
    } else {
      slot_ = kNone;
      generation_ = 0;
    }
  }
  uint32_t slot_ = kNone;
  uint32_t generation_ = 0;
};
