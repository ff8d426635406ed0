#include "anim/anim_system.h"

#include "anim/animation.h"
#include "anim/animator.h"
#include "core/reflect.h"

namespace ft {

template <class T>
void AnimSystem::addTo(std::vector<T*>& list, T& c) {
  if (c.slot_ >= 0) return;
  c.slot_ = static_cast<int>(list.size());
  list.push_back(&c);
}
template <class T>
void AnimSystem::removeFrom(std::vector<T*>& list, size_t& empty, T& c) {
  if (c.slot_ < 0) return;
  list[static_cast<size_t>(c.slot_)] = nullptr;
  c.slot_ = -1;
  ++empty;
}
template <class T>
void AnimSystem::compactList(std::vector<T*>& list, size_t& empty) {
  if (!empty) return;
  size_t n = 0;
  for (T* c : list)
    if (c) {
      c->slot_ = static_cast<int>(n);
      list[n++] = c;
    }
  list.resize(n);
  empty = 0;
}

// The components lie apart on the heap and each one's work is short: ask for the one a
// few places ahead, so its cache misses overlap with this one's work.
template <class T>
void AnimSystem::prefetchAhead(const std::vector<T*>& list, size_t i) {
  constexpr size_t kAhead = 4;
  if (i + kAhead >= list.size()) return;
  if (const T* c = list[i + kAhead]) {
    const char* p = reinterpret_cast<const char*>(c);
    for (size_t off = 0; off < sizeof(T); off += 64) __builtin_prefetch(p + off);
  }
}

void AnimSystem::add(Animation& a) {
  addTo(animations_, a);
}
void AnimSystem::remove(Animation& a) {
  removeFrom(animations_, emptyAnimations_, a);
}
void AnimSystem::add(Animator& a) {
  addTo(animators_, a);
}
void AnimSystem::remove(Animator& a) {
  removeFrom(animators_, emptyAnimators_, a);
}

void AnimSystem::compact() {
  compactList(animations_, emptyAnimations_);
  compactList(animators_, emptyAnimators_);
}

void AnimSystem::update(float dt) {
  compact();
  const bool sample = sampling_;
  poses_.clear();
  // Counts taken up front: a component enabled by a track starts next frame.
  for (size_t i = 0, n = animators_.size(); i < n; ++i) {
    prefetchAhead(animators_, i);
    if (Animator* a = animators_[i]) a->advance(dt, sample, &poses_);
  }
  for (size_t i = 0, n = animations_.size(); i < n; ++i) {
    prefetchAhead(animations_, i);
    if (Animation* a = animations_[i]) a->advance(dt, sample, &poses_);
  }
  poses_.clear();  // no clip pointers kept across frames
  compact();
}

void installAnim(World& world) {
  if (world.system<AnimSystem>()) return;
  AnimSystem& sys = world.addSystem<AnimSystem>();
  // Components enabled before the system existed join it now.
  for (GameObject* o : world.objects()) {
    for (Animation* a : o->getComponents<Animation>())
      if (a->isActiveAndEnabled()) sys.add(*a);
    for (Animator* a : o->getComponents<Animator>())
      if (a->isActiveAndEnabled()) sys.add(*a);
  }
}

void registerAnimTypes(TypeRegistry& r) {
  r.add<Animation>("Animation")
      .field("clips", &Animation::clips)
      .field("defaultClip", &Animation::defaultClip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("speed", &Animation::speed)
      .op("play", static_cast<void (Animation::*)()>(&Animation::play))
      .op("stop", &Animation::stop);
  r.add<Animator>("Animator")
      .field("controller", &Animator::controller)
      .field("speed", &Animator::speed);
}

}  // namespace ft
