/*
 * Hands out registry slots and checks handles against them: the constructor reuses the last freed
 * slot or appends one, and the destructor raises the generation before freeing it. For slot 3 at
 * generation 1, death makes it 2, so handle (3, 1) resolves to null even after reuse.
 */
#include "engine/core/Object.h"

#include <vector>

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots;
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[slot_].object = this;
  generation_ = slots[slot_].generation;
}

Object::~Object() {
  auto& s = Slots()[slot_];
  s.object = nullptr;
  ++s.generation;
  FreeSlots().push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  const auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
