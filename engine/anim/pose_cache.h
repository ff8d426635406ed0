// The poses of the clips sampled this frame, by clip and clip time.
//
// A crowd plays a few clips in step (every runner starts its run on the same frame), so
// most figures need a pose some other figure sampled a moment ago. AnimSystem keeps one
// cache for its update and empties it before and after; the values are exactly what
// Track::sample* returns (rotations normalized, as a transform keeps them), so a figure
// posed from the cache is posed as it would be without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "anim/clip.h"

namespace ft {

class PoseCache {
 public:
  // One track's value: `v` for positions and scales, `q` for rotations (normalized), `on`
  // for flags.
  struct Value {
    Quat q;
    Vec3 v;
    bool on = true;
  };
  // The value of every track of `clip` at clip time `t` (one per track, in track order),
  // sampled on first use; null when the cache is full (the caller samples itself).
  const Value* at(const Clip& clip, float t);
  void clear() { used_ = 0; }

 private:
  struct Entry {
    const Clip* clip = nullptr;
    uint32_t timeBits = 0;  // the exact clip time: equal bits, equal samples
    std::vector<Value> values;
  };
  // Enough for every clip a crowd plays at a few phases; a frame needing more samples the
  // rest directly.
  static constexpr size_t kEntries = 16;
  std::vector<Entry> entries_;
  size_t used_ = 0;
};

}  // namespace ft
