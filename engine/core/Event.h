#pragma once
// A static multicast list. A handler is (object, member function); adding twice runs twice,
// Remove drops the last matching entry, and Raise calls a snapshot so handlers that
// subscribe or unsubscribe during a broadcast change only later broadcasts.
// Subscribers are Objects and each entry keeps a handle to its subscriber: one that died
// without unsubscribing (or during the broadcast) is skipped and dropped, never called.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<Object, T>, "a subscriber is an Object, so a dead one can be told apart");
    if (!object) return;
    entries_.push_back({Ref<Object>(object), KeyOf(method), [object, method](Args... a) { (object->*method)(a...); }});
  }

  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    const auto key = KeyOf(method);
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].owner.Get() == static_cast<Object*>(object) && entries_[i].key == key) {
        entries_.erase(entries_.begin() + static_cast<long>(i));
        return;
      }
    }
  }

  // Drops every handler of one subscriber.
  void RemoveAll(const Object* object) {
    std::erase_if(entries_, [object](const Entry& e) { return e.owner.Get() == object; });
  }

  // Handlers whose subscriber is alive.
  int Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Alive(); }));
  }
  void Clear() { entries_.clear(); }

  void Raise(Args... args) {
    std::erase_if(entries_, [](const Entry& e) { return !e.Alive(); });
    const std::vector<Entry> snapshot = entries_;
    for (const auto& e : snapshot)
      if (e.Alive()) e.call(args...);  // an earlier handler may have destroyed it
  }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  template <class M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key), "member pointer larger than expected");
    Key k{};
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }
  struct Entry {
    Ref<Object> owner;
    Key key;
    std::function<void(Args...)> call;
    bool Alive() const { return owner.Get() != nullptr; }
  };
  std::vector<Entry> entries_;
};
