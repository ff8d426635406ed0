// The animation system: advances every enabled Animation and Animator each frame.
//
//   installAnim(world);                   // once per world (idempotent)
//   registerAnimTypes(TypeRegistry::global());
//   AnimSystem::setSampling(false);       // benchmarks: state advances, no poses written
//
// Runs in World::update with the scaled delta time (time scale 0: nothing advances,
// poses are still written at the held time). Animators go first, then clip
// players, so a clip player on the same figure has the last word. Components
// register themselves while enabled on an active object; without the system they
// accept calls but never advance.
#pragma once

#include <cstddef>
#include <vector>

#include "anim/animation.h"
#include "anim/animator.h"
#include "anim/pose_cache.h"
#include "core/slot_list.h"
#include "core/world.h"

namespace ft {

class TypeRegistry;

class AnimSystem : public System {
 public:
  SystemOrder order() const override { return SystemOrder::Anim; }
  // Process-wide: with sampling off, clip time, states and transitions still
  // advance but no transform is written.
  static void setSampling(bool on) { sampling_ = on; }
  static bool sampling() { return sampling_; }

  void update(float dt) override;

  void add(Animation& a);
  void remove(Animation& a);
  void add(Animator& a);
  void remove(Animator& a);
  size_t animationCount() const { return animations_.size(); }
  size_t animatorCount() const { return animators_.size(); }

 private:
  void compact();
  template <class T>
  static void prefetchAhead(const std::vector<T*>& list, size_t i);
  static inline bool sampling_ = true;
  // Removal leaves a null slot so that enabling or disabling during the update is safe.
  SlotList<Animation, &Animation::slot_> animations_;
  SlotList<Animator, &Animator::slot_> animators_;
  PoseCache poses_;  // this update's samples, shared by the figures in step
};

void installAnim(World& world);
void registerAnimTypes(TypeRegistry& registry);

}  // namespace ft
