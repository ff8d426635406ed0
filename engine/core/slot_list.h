// A system's list of the components it serves, which join and leave while the list is
// walked (a component enabled or disabled by another one's update):
//
//   SlotList<Animation> list;
//   list.add(a, a.slot_);          // OnEnable; a second add does nothing
//   list.remove(a, a.slot_);       // OnDisable: leaves an empty place
//   for (Animation* a : list.items()) if (a) ...   // may hold nulls while walked
//   list.compact();                // between walks: drops the empty places
//
// Each member keeps its index in `slot` (-1 while out), so joining and leaving are
// constant time; members stay in the order they joined.
#pragma once

#include <cstddef>
#include <vector>

namespace ft {

template <class T>
class SlotList {
 public:
  void add(T& c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(&c);
  }
  void remove(T& c, int& slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= items_.size() || items_[slot] != &c) return;
    items_[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ++empty_;
  }
  // Indices of members change here; `slotOf` gives each member's slot field.
  template <class SlotOf>
  void compact(SlotOf slotOf) {
    if (!empty_) return;
    size_t n = 0;
    for (T* c : items_)
      if (c) {
        slotOf(*c) = static_cast<int>(n);
        items_[n++] = c;
      }
    items_.resize(n);
    empty_ = 0;
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size() - empty_; }

 private:
  std::vector<T*> items_;
  size_t empty_ = 0;
};

}  // namespace ft
