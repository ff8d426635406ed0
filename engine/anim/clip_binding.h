// A clip's tracks bound to the transforms of one animated object.
//
// Each track's target is found once (Transform::find from the root) and kept as a
// Ref<Transform>; sampling checks that the target is alive and still under the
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
  // Poses the targets at `clipTime`, with the values from `poses` when given.
  void apply(const Clip& clip, Transform& root, float clipTime, PoseCache* poses = nullptr);
  size_t missingTracks() const;

 private:
  Transform* resolve(const Track& t, Transform& root) const;
  void setTarget(size_t i, Transform* tr);
  std::vector<Ref<Transform>> targets_;
  std::vector<uint8_t> missing_;
  // The targets as last checked, null for a missing one: valid while the hierarchy
  // version is still `checked_`.
  std::vector<Transform*> raw_;
  uint64_t checked_ = 0;
  bool bound_ = false;
};

}  // namespace ft
