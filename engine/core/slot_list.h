// A system's list of the components it serves, which join and leave while the list is
// walked (a component enabled or disabled by another one's update):
//
//   SlotList<Animation, &Animation::slot_> list;   // slot_: an int, -1 while out
//   list.add(a);                   // OnEnable; a second add does nothing
//   list.remove(a);                // OnDisable: leaves an empty place
//   for (Animation* a : list.items()) if (a) ...   // may hold nulls while walked
//   list.compact();                // between walks: drops the empty places
//
// The owner compacts at least once a frame when no walk runs (a system's endFrame), so
// a list nobody reads (a renderer list in a headless run) does not grow with every
// member that ever left.
//
// Each member keeps its index in its slot field, so joining and leaving are constant
// time; members stay in the order they joined.
#pragma once

#include <cstddef>
#include <vector>

namespace ft {

template <class T, int T::*Slot>
class SlotList {
 public:
  void add(T& c) {
    if (c.*Slot >= 0) return;
    c.*Slot = static_cast<int>(items_.size());
    items_.push_back(&c);
  }
  void remove(T& c) {
    const int slot = c.*Slot;
    if (slot < 0 || static_cast<size_t>(slot) >= items_.size() || items_[slot] != &c) return;
    items_[static_cast<size_t>(slot)] = nullptr;
    c.*Slot = -1;
    ++empty_;
  }
  void compact() {
    if (!empty_) return;
    size_t n = 0;
    for (T* c : items_)
      if (c) {
        c->*Slot = static_cast<int>(n);
        items_[n++] = c;
      }
    items_.resize(n);
    empty_ = 0;
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size() - empty_; }
  // Members and empty places together: what the list holds until its next compact().
  size_t places() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  size_t empty_ = 0;
};

}  // namespace ft
