// A clip's tracks bound to the transforms of one animated object.
//
// Each track's target is found once (Transform::find from the root) and kept with a
// handle on its life; sampling checks that the target is alive and still under the
// root, and finds it again when not. A track whose path is missing is skipped
// until refresh() (called when the clip is started again) or a re-bind.
// The check runs only after the hierarchy changed (Transform::hierarchyVersion):
// a crowd samples thousands of bones a frame in a hierarchy that stays put.
#pragma once

#include <cstdint>
#include <vector>

#include "anim/clip.h"
#include "core/ref.h"
#include "core/transform.h"

namespace ft {

class PoseCache;

class ClipBinding {
 public:
  bool bound() const { return bound_; }
  void bind(const Clip& clip, Transform& root);
  // Looks again for the tracks that had no target.
  void refresh(const Clip& clip, Transform& root);
  void reset() { bound_ = false; }
  // Poses the targets at `clipTime`, with the values from `poses` when given. The root is
  // `owner`'s transform, looked up only when the targets are checked: a crowd's update
  // then does not read the owner's object at all.
  void apply(const Clip& clip, const Component& owner, float clipTime, PoseCache* poses = nullptr);
  size_t missingTracks() const;

  // Whether applying `clip` here writes only poses that `later`, bound to its own clip,
  // writes too (the same transforms, the same kind of value), so that when `later` is
  // applied after this one in the same update, this one's writes are all overwritten.
  // False while either binding's targets wait for a check, and for a clip with active
  // flags (switching an object on or off is more than a pose).
  bool coveredBy(const Clip& clip, const ClipBinding& later, const Clip& laterClip) const;
  // Moves on whenever a target is found or lost: a cached coveredBy() holds while both
  // bindings' generations do.
  uint32_t generation() const { return generation_; }
  // Counts the objects that tracks switched on or off in the process: their callbacks run
  // inside the animation update, the only code that does.
  static uint64_t switches() { return switches_; }

 private:
  Transform* resolve(const Track& t, Transform& root) const;
  void setTarget(size_t i, Transform* tr);
  // The target, or null once it was destroyed.
  Transform* live(size_t i) const { return lives_[i].alive() ? raw_[i] : nullptr; }
  // The targets as last checked, null for a missing one: valid while the hierarchy
  // version is still `checked_`. Each with the handle on its life (a crowd's bindings
  // keep the pointer once, not in a Ref beside it).
  std::vector<Transform*> raw_;
  std::vector<WeakLife> lives_;
  uint64_t checked_ = 0;
  uint32_t generation_ = 0;
  bool bound_ = false;
  static inline uint64_t switches_ = 0;
};

}  // namespace ft
