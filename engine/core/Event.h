#pragma once
// A static multicast list. A handler is (object, member function); adding twice runs twice,
// Remove drops the last matching entry, and Raise calls a snapshot so handlers that
// subscribe or unsubscribe during a broadcast change only later broadcasts.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    entries_.push_back({object, KeyOf(method), [object, method](Args... a) { (object->*method)(a...); }});
  }

  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    const auto key = KeyOf(method);
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].object == object && entries_[i].key == key) {
        entries_.erase(entries_.begin() + static_cast<long>(i));
        return;
      }
    }
  }

  // Drops every handler of one object (used when an object dies without unsubscribing).
  void RemoveAll(const void* object) {
    std::erase_if(entries_, [object](const Entry& e) { return e.object == object; });
  }

  int Count() const { return static_cast<int>(entries_.size()); }
  void Clear() { entries_.clear(); }

  void Raise(Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const auto& e : snapshot) e.call(args...);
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
    const void* object;
    Key key;
    std::function<void(Args...)> call;
  };
  std::vector<Entry> entries_;
};
