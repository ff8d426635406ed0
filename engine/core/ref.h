// Handles to objects and components that read empty once their target is destroyed.
//
//   Ref<AudioSource> s = obj->getComponent<AudioSource>();
//   if (s) s->play();          // a destroyed target reads as empty, never dangles
//
// Rules: the world owns every object; code keeps Ref<T>, never raw pointers across
// frames. Everything runs on the main thread, so the counts are not atomic.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace ft {

// Shared liveness flag: the owner clears `alive`; the block lives while handles do.
struct LifeBlock {
  uint32_t refs = 1;
  bool alive = true;
};

class WeakLife {
 public:
  WeakLife() = default;
  explicit WeakLife(LifeBlock* b) : b_(b) {
    if (b_) ++b_->refs;
  }
  WeakLife(const WeakLife& o) : WeakLife(o.b_) {}
  WeakLife(WeakLife&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  WeakLife& operator=(WeakLife o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~WeakLife() { release(); }
  bool alive() const { return b_ && b_->alive; }
  const LifeBlock* block() const { return b_; }

 private:
  void release() {
    if (b_ && --b_->refs == 0) delete b_;
    b_ = nullptr;
  }
  LifeBlock* b_ = nullptr;
};

// Held by the owner (an object or a component); kill() makes every handle empty.
// The owner's own flag mirrors the block's, so an owner asking whether it lives
// (every behaviour, every frame) reads its own memory rather than the block's.
// The block is made with the first handle: most parts of a figure never get one.
class LifeToken {
 public:
  LifeToken() = default;
  LifeToken(const LifeToken&) = delete;
  LifeToken& operator=(const LifeToken&) = delete;
  ~LifeToken() {
    kill();
    if (b_ && --b_->refs == 0) delete b_;
  }
  void kill() {
    if (b_) b_->alive = false;
    alive_ = false;
  }
  bool alive() const { return alive_; }
  WeakLife weak() const {
    if (!b_) {
      b_ = new LifeBlock;
      b_->alive = alive_;
    }
    return WeakLife(b_);
  }

 private:
  mutable LifeBlock* b_ = nullptr;
  bool alive_ = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Any T that exposes lifeToken() (GameObject, Component and subclasses).
  Ref(T* p) : p_(p), life_(p ? p->lifeToken().weak() : WeakLife()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
      : p_(o.get()), life_(o.get() ? o.get()->lifeToken().weak() : WeakLife()) {}

  T* get() const { return life_.alive() ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { *this = Ref(); }

 private:
  T* p_ = nullptr;
  WeakLife life_;
};

}  // namespace ft
