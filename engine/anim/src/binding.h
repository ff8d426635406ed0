// A clip's tracks bound to the transforms of one animated object.
//
// Each track's target is found once (Transform::find from the root) and kept as a
// Ref<Transform>; sampling checks that the target is alive and still under the
// root, and finds it again when not. A track whose path is missing is skipped
// until refresh() (called when the clip is started again) or a re-bind.
#pragma once

#include <cstdint>
#include <vector>

#include "anim/clip.h"
#include "core/ref.h"
#include "core/transform.h"

namespace ft {

class ClipBinding {
 public:
  bool bound() const { return bound_; }
  void bind(const Clip& clip, Transform& root);
  // Looks again for the tracks that had no target.
  void refresh(const Clip& clip, Transform& root);
  void reset() { bound_ = false; }
  void apply(const Clip& clip, Transform& root, float clipTime);
  size_t missingTracks() const;

 private:
  Transform* resolve(const Track& t, Transform& root) const;
  std::vector<Ref<Transform>> targets_;
  std::vector<uint8_t> missing_;
  bool bound_ = false;
};

}  // namespace ft
