// Keyframe clips: named tracks of keys on an object and its descendants.
//
//   const Clip& c = ...;                       // from ClipLibrary, or built in code
//   float t = c.wrapTime(playSeconds);         // clip time after the wrap mode
//   Vec3 p = c.tracks[0].sampleVec3(t);        // linear between keys
//
// A track is bound to a child path relative to the animated object ("" for the
// object itself, "Hips/Head" for a descendant found with Transform::find) and to
// one property: localPosition, localEulerAngles (keys in degrees, blended as
// rotations with slerp), localRotation (keys as quaternions), localScale, active
// (a step: each key's value holds until the next key). Keys are sorted by time
// within 0..length; before the first key the first value holds, after the last
// key the last value holds. Rotation keys more than 180 degrees apart take the
// short way round: split a long turn with keys in between.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/math.h"

namespace ft {

// Bad clip or controller data; the message names the file and the item.
class AnimDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Once: plays to the end, leaves the last pose and stops. Loop: wraps around.
// PingPong: forward, then backward, and again. ClampForever: holds the last pose
// and counts as playing until stopped.
enum class WrapMode { Once, Loop, PingPong, ClampForever };
const char* wrapModeName(WrapMode m);

enum class TrackProperty { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale, Active };
const char* trackPropertyName(TrackProperty p);

struct Track {
  std::string path;  // "" is the animated object itself
  TrackProperty property = TrackProperty::LocalPosition;
  std::vector<float> times;
  std::vector<Vec3> vec3s;  // positions, scales
  std::vector<Quat> quats;  // rotations (Euler keys are converted at load)
  std::vector<bool> flags;  // active
  // Per key pair of a rotation track: the angle between the keys and 1 / its sine.
  struct Arc {
    float angle = 0, invSin = 0;
  };
  std::vector<Arc> arcs;  // filled by prepare()

  size_t keyCount() const { return times.size(); }
  // Readies a rotation track for fast sampling: neighbour keys in one hemisphere, the
  // angle of each pair computed once. The readers call it; code-built tracks may.
  void prepare();
  bool isRotation() const {
    return property == TrackProperty::LocalEulerAngles || property == TrackProperty::LocalRotation;
  }
  Vec3 sampleVec3(float t) const;
  Quat sampleQuat(float t) const;
  bool sampleFlag(float t) const;
};

struct Clip {
  std::string name;
  float length = 0;  // seconds
  WrapMode wrap = WrapMode::Once;
  std::vector<Track> tracks;

  bool loops() const { return wrap == WrapMode::Loop || wrap == WrapMode::PingPong; }
  // Clip time for `t` seconds of play under this clip's wrap mode.
  float wrapTime(float t) const { return wrapTime(t, wrap); }
  float wrapTime(float t, WrapMode mode) const;
};

}  // namespace ft
