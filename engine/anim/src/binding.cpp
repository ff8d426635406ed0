#include "anim/src/binding.h"

#include "core/game_object.h"

namespace ft {

Transform* ClipBinding::resolve(const Track& t, Transform& root) const {
  return t.path.empty() ? &root : root.find(t.path);
}

void ClipBinding::bind(const Clip& clip, Transform& root) {
  targets_.clear();
  missing_.clear();
  targets_.reserve(clip.tracks.size());
  for (const Track& t : clip.tracks) {
    Transform* tr = resolve(t, root);
    targets_.emplace_back(tr);
    missing_.push_back(tr ? 0 : 1);
  }
  bound_ = true;
}

void ClipBinding::refresh(const Clip& clip, Transform& root) {
  if (!bound_ || targets_.size() != clip.tracks.size()) return bind(clip, root);
  for (size_t i = 0; i < targets_.size(); ++i)
    if (missing_[i]) {
      Transform* tr = resolve(clip.tracks[i], root);
      targets_[i] = tr;
      missing_[i] = tr ? 0 : 1;
    }
}

size_t ClipBinding::missingTracks() const {
  size_t n = 0;
  for (uint8_t m : missing_) n += m;
  return n;
}

void ClipBinding::apply(const Clip& clip, Transform& root, float t) {
  if (!bound_ || targets_.size() != clip.tracks.size()) bind(clip, root);
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (missing_[i]) continue;
    const Track& track = clip.tracks[i];
    Transform* tr = targets_[i].get();
    // Destroyed, or moved out from under the root: the path may name another one now.
    if (!tr || (tr != &root && !tr->isChildOf(root))) {
      tr = resolve(track, root);
      targets_[i] = tr;
      if (!tr) {
        missing_[i] = 1;
        continue;
      }
    }
    switch (track.property) {
      case TrackProperty::LocalPosition:
        tr->setLocalPosition(track.sampleVec3(t));
        break;
      case TrackProperty::LocalScale:
        tr->setLocalScale(track.sampleVec3(t));
        break;
      case TrackProperty::LocalEulerAngles:
      case TrackProperty::LocalRotation:
        tr->setLocalRotation(track.sampleQuat(t));
        break;
      case TrackProperty::Active: {
        bool on = track.sampleFlag(t);
        GameObject& o = tr->gameObject();
        if (o.activeSelf() != on) o.setActive(on);
        break;
      }
    }
  }
}

}  // namespace ft
