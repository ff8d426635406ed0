/*
 * Turns a time into values: wrapTime() folds a running time into the clip's length, and the sample
 * functions find the keys around it and blend them. Rotation tracks should go through prepare()
 * once their keys are complete, since it aligns signs and stores the angle between neighbours for
 * sampleQuat(). Sampling changes nothing in the track.
 */
#include "anim/clip.h"

#include <algorithm>
#include <cmath>

namespace ft {

const char* wrapModeName(WrapMode m) {
  switch (m) {
    case WrapMode::Once:
      return "once";
    case WrapMode::Loop:
      return "loop";
    case WrapMode::PingPong:
      return "pingpong";
    case WrapMode::ClampForever:
      return "clampForever";
  }
  return "?";
}

// The clip reader matches property names in files against these strings, so changing one changes
// the file format.
const char* trackPropertyName(TrackProperty p) {
  switch (p) {
    case TrackProperty::LocalPosition:
      return "localPosition";
    case TrackProperty::LocalEulerAngles:
      return "localEulerAngles";
    case TrackProperty::LocalRotation:
      return "localRotation";
    case TrackProperty::LocalScale:
      return "localScale";
    case TrackProperty::Active:
      return "active";
  }
  return "?";
}

namespace {
// The key pair around t: keys i and i + 1 with blend u, or a single key (u = 0, i == j).
struct Segment {
  size_t i = 0, j = 0;
  float u = 0;
};
// With times 0, 1, 2 and t = 1.25 this gives keys 1 and 2 with u = 0.25. Before the first key or
// from the last one on, a single key holds. Where two keys share a time, the later one counts from
// that time, which makes a jump.
Segment segmentAt(const std::vector<float>& times, float t) {
  auto it = std::upper_bound(times.begin(), times.end(), t);
  if (it == times.begin()) return {0, 0, 0};
  size_t j = static_cast<size_t>(it - times.begin());
  if (j == times.size()) return {j - 1, j - 1, 0};
  size_t i = j - 1;
  float span = times[j] - times[i];  // > 0: times[i] <= t < times[j]
  return {i, j, (t - times[i]) / span};
}
}  // namespace

Vec3 Track::sampleVec3(float t) const {
  if (vec3s.empty()) return {};
  Segment s = segmentAt(times, t);
  return s.i == s.j ? vec3s[s.i] : lerp(vec3s[s.i], vec3s[s.j], s.u);
}

// Works front to back, so each key is compared with a neighbour whose sign is already settled.
void Track::prepare() {
  arcs.clear();
  if (quats.size() != times.size()) return;
  for (size_t i = 1; i < quats.size(); ++i) {
    Quat a = quats[i - 1], &b = quats[i];
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping makes the blend take the short way round.
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    // Rounding can push the dot product just above 1, where acos gives NaN. An invSin of 0 marks
    // keys too close for dividing by the sine.
    float th = std::acos(std::min(d, 1.0f));
    arcs.push_back({th, th < 0.01f ? 0.0f : 1.0f / std::sin(th)});
  }
}

Quat Track::sampleQuat(float t) const {
  if (quats.empty()) return Quat::identity();
  Segment s = segmentAt(times, t);
  if (s.i == s.j) return quats[s.i];
  const Quat &a = quats[s.i], &b = quats[s.j];
  // Arcs that don't match the keys mean prepare() has not run on them, so the angle is computed
  // here.
  if (arcs.size() + 1 != quats.size()) return slerp(a, b, s.u);
  // The slerp of ft::slerp with the key pair's angle computed once at load.
  const Arc& arc = arcs[s.i];
  if (arc.invSin == 0) {  // keys nearly equal: a normalized blend is exact enough
    return Quat{a.x + (b.x - a.x) * s.u, a.y + (b.y - a.y) * s.u, a.z + (b.z - a.z) * s.u,
                a.w + (b.w - a.w) * s.u}
        .normalized();
  }
  // For keys with an arc angle of 0.785 (a quarter turn), invSin is about 1.414 and both weights
  // at u = 0.5 are about 0.541.
  float wa = std::sin((1 - s.u) * arc.angle) * arc.invSin;
  float wb = std::sin(s.u * arc.angle) * arc.invSin;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Flags step without blending: the earlier key holds until the next one's time.
bool Track::sampleFlag(float t) const {
  if (flags.empty()) return true;
  return flags[segmentAt(times, t).i];
}

float Clip::wrapTime(float t, WrapMode mode) const {
  // A clip of length 0 is valid, and fmod by 0 would give NaN.
  if (!(length > 0)) return 0;
  switch (mode) {
    case WrapMode::Loop: {
      float r = std::fmod(t, length);
      return r < 0 ? r + length : r;
    }
    case WrapMode::PingPong: {
      // With length 2, time 3 folds back to 1, and time -1 becomes 3 and then also 1.
      float r = std::fmod(t, 2 * length);
      if (r < 0) r += 2 * length;
      return r > length ? 2 * length - r : r;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      return std::clamp(t, 0.0f, length);
  }
  return 0;
}

}  // namespace ft
