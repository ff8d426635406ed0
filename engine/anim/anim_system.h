// The animation system: advances every enabled Animation and Animator each frame.
//
//   installAnim(world);                   // once per world (idempotent)
//   registerAnimTypes(TypeRegistry::global());
//   AnimSystem::setSampling(false);       // benchmarks: state advances, no poses written
//
// Runs in World::update with the scaled delta time (time scale 0: nothing advances,
// poses are still written at the held time). Animators go first, then clip
// players, so a clip player on the same figure has the last word (a state machine's pose
// it overwrites entirely is not written at all: a crowd's bones are set once). Components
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
  // Animator layer poses left to the figures' clip players in the last update (tests).
  size_t posesLeftToClipPlayers() const { return leftCount_; }

 private:
  friend class Animator;
  // A state machine's layer pose that the figure's clip player overwrites in this update
  // (the same transforms, the same kinds of value) is not written: the clip player has
  // the last word anyway. Only while no track has switched an object this update, since
  // only those callbacks could stop the clip player before it poses; the check at the end
  // of the update writes any pose whose clip player did not pose after all.
  bool leaveToClipPlayer(Animator& a, size_t layer, int state, const ClipBinding& b,
                         const Clip& clip, float t);
  struct LeftPose {
    Animator* animator;
    size_t layer;
    int state;
    const Clip* clip;
    float time;
    const Animation* by;
    const Clip* byClip;
  };
  std::vector<LeftPose> left_;
  size_t leftCount_ = 0;
  uint64_t switchesAtStart_ = 0;
  uint64_t serial_ = 0;  // updates run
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
