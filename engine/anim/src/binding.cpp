#include "anim/clip_binding.h"

#include "anim/pose_cache.h"
#include "core/game_object.h"

namespace ft {

Transform* ClipBinding::resolve(const Track& t, Transform& root) const {
  return t.path.empty() ? &root : root.find(t.path);
}

void ClipBinding::setTarget(size_t i, Transform* tr) {
  if (raw_[i] != tr) ++generation_;
  lives_[i] = tr ? tr->lifeToken().weak() : WeakLife();
  raw_[i] = tr;
}

void ClipBinding::bind(const Clip& clip, Transform& root) {
  const size_t n = clip.tracks.size();
  lives_.assign(n, WeakLife());
  raw_.assign(n, nullptr);
  ++generation_;
  for (size_t i = 0; i < n; ++i) setTarget(i, resolve(clip.tracks[i], root));
  checked_ = Transform::hierarchyVersion();
  bound_ = true;
}

void ClipBinding::refresh(const Clip& clip, Transform& root) {
  if (!bound_ || raw_.size() != clip.tracks.size()) return bind(clip, root);
  for (size_t i = 0; i < raw_.size(); ++i)
    if (!raw_[i]) setTarget(i, resolve(clip.tracks[i], root));
}

namespace {
// What a track writes: rotations given as angles or as quaternions land in the same place.
int kindOf(TrackProperty p) {
  switch (p) {
    case TrackProperty::LocalPosition:
      return 0;
    case TrackProperty::LocalScale:
      return 1;
    case TrackProperty::LocalEulerAngles:
    case TrackProperty::LocalRotation:
      return 2;
    case TrackProperty::Active:
      break;
  }
  return 3;
}
}  // namespace

bool ClipBinding::coveredBy(const Clip& clip, const ClipBinding& later,
                            const Clip& laterClip) const {
  const uint64_t version = Transform::hierarchyVersion();
  if (!bound_ || !later.bound_ || checked_ != version || later.checked_ != version ||
      raw_.size() != clip.tracks.size() || later.raw_.size() != laterClip.tracks.size())
    return false;
  for (size_t i = 0; i < raw_.size(); ++i) {
    const int kind = kindOf(clip.tracks[i].property);
    if (kind == 3) return false;
    if (!raw_[i]) continue;  // missing: writes nothing
    bool found = false;
    for (size_t j = 0; !found && j < later.raw_.size(); ++j)
      found = later.raw_[j] == raw_[i] && kindOf(laterClip.tracks[j].property) == kind;
    if (!found) return false;
  }
  return true;
}

size_t ClipBinding::missingTracks() const {
  size_t n = 0;
  for (const Transform* t : raw_) n += t ? 0 : 1;
  return n;
}

void ClipBinding::apply(const Clip& clip, const Component& owner, float t, PoseCache* poses) {
  if (!bound_ || raw_.size() != clip.tracks.size()) bind(clip, owner.transform());
  const uint64_t version = Transform::hierarchyVersion();
  const bool checkAll = checked_ != version;
  // The bones lie apart on the heap: ask for all of them before the first write, so
  // their misses overlap instead of queueing one behind the other.
  for (Transform* tr : raw_)
    if (tr) __builtin_prefetch(tr, 1);
  const PoseCache::Value* cached = poses ? poses->at(clip, t) : nullptr;
  for (size_t i = 0; i < raw_.size(); ++i) {
    Transform* tr = raw_[i];
    if (!tr) continue;  // missing
    const Track& track = clip.tracks[i];
    // A track of this loop may have changed the hierarchy (an active flag's callbacks).
    if (checkAll || Transform::hierarchyVersion() != version) {
      Transform& root = owner.transform();
      tr = live(i);
      // Destroyed, or moved out from under the root: the path may name another one now.
      if (!tr || (tr != &root && !tr->isChildOf(root))) {
        setTarget(i, resolve(track, root));
        tr = raw_[i];
        if (!tr) continue;
      }
    }
    switch (track.property) {
      case TrackProperty::LocalPosition:
        tr->setLocalPosition(cached ? cached[i].v : track.sampleVec3(t));
        break;
      case TrackProperty::LocalScale:
        tr->setLocalScale(cached ? cached[i].v : track.sampleVec3(t));
        break;
      case TrackProperty::LocalEulerAngles:
      case TrackProperty::LocalRotation:
        if (cached)
          tr->setLocalUnitRotation(cached[i].q);
        else
          tr->setLocalRotation(track.sampleQuat(t));
        break;
      case TrackProperty::Active: {
        bool on = cached ? cached[i].on : track.sampleFlag(t);
        GameObject& o = tr->gameObject();
        if (o.activeSelf() != on) {
          ++switches_;
          o.setActive(on);
        }
        break;
      }
    }
  }
  if (checkAll && Transform::hierarchyVersion() == version) checked_ = version;
}

}  // namespace ft
