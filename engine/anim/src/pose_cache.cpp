#include "anim/pose_cache.h"

#include <bit>

namespace ft {

const PoseCache::Value* PoseCache::at(const Clip& clip, float t) {
  const uint32_t bits = std::bit_cast<uint32_t>(t);
  // Newest first: figures in step with each other usually come one after another.
  for (size_t i = used_; i-- > 0;) {
    const Entry& e = entries_[i];
    if (e.clip == &clip && e.timeBits == bits) return e.values.data();
  }
  if (used_ == kEntries) return nullptr;
  if (used_ == entries_.size()) entries_.emplace_back();
  Entry& e = entries_[used_++];
  e.clip = &clip;
  e.timeBits = bits;
  e.values.resize(clip.tracks.size());
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const Track& tr = clip.tracks[i];
    Value& v = e.values[i];
    switch (tr.property) {
      case TrackProperty::LocalPosition:
      case TrackProperty::LocalScale:
        v.v = tr.sampleVec3(t);
        break;
      case TrackProperty::LocalEulerAngles:
      case TrackProperty::LocalRotation:
        v.q = tr.sampleQuat(t).normalized();  // once for every figure that takes it
        break;
      case TrackProperty::Active:
        v.on = tr.sampleFlag(t);
        break;
    }
  }
  return e.values.data();
}

}  // namespace ft
