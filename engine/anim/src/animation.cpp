/*
 * Plays one clip at a time on an object. play() finds or creates the clip's entry through state(),
 * makes it current and restarts the clock; advance(), called by AnimSystem, moves the clock and
 * poses through that entry's binding. The current clip's pointer and speed are copied out of the
 * entry, so play() and setSpeed() must keep the copies in step.
 */
#include "anim/animation.h"

#include <algorithm>

#include "anim/anim_assets.h"
#include "anim/anim_system.h"
#include "core/log.h"
#include "core/world.h"

namespace ft {

bool Animation::listed(std::string_view name) const {
  if (name.empty()) return false;
  if (name == defaultClip) return true;
  return std::find(clips.begin(), clips.end(), name) != clips.end();
}

void Animation::warnOnce(const std::string& key, const std::string& line) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  world().logHub().write(line);
}

// Entries are made on first request. A clip that failed to load is stored with a null clip, so it
// isn't looked up again; an unlisted name is not stored and works once it is listed. Adding an
// entry can move the others, so a returned pointer holds only until the next call, and `current_`
// is an index.
Animation::ClipState* Animation::state(std::string_view name) {
  for (ClipState& s : states_)
    if (s.name == name) return s.clip ? &s : nullptr;
  std::string who = "Animation on '" + gameObject().name() + "': ";
  if (!listed(name)) {
    warnOnce(std::string(name), who + "no clip '" + std::string(name) + "' in its clips");
    return nullptr;
  }
  ClipState s;
  s.name = std::string(name);
  try {
    s.clip = AnimAssets::shared().clips().get(name);
  } catch (const AnimDataError& e) {
    warnOnce(s.name, who + "clip '" + s.name + "' skipped: " + e.what());
  }
  states_.push_back(std::move(s));
  return states_.back().clip ? &states_.back() : nullptr;
}

void Animation::play(std::string_view name) {
  autoPlayPending_ = false;
  // Asking for the clip already playing doesn't restart it; after stop() the same call starts at
  // 0. An unknown name leaves the current clip running.
  if (playing_ && currentClip() == name) return;
  ClipState* s = state(name);
  if (!s) return;
  current_ = static_cast<int>(s - states_.data());
  currentClip_ = s->clip.get();
  currentSpeed_ = s->speed;
  time_ = 0;
  playing_ = true;
  // Parts added since the last play get another chance to match tracks that had no target.
  if (s->binding.bound()) s->binding.refresh(*s->clip, transform());
}

void Animation::play() {
  if (defaultClip.empty()) {
    autoPlayPending_ = false;
    warnOnce("", "Animation on '" + gameObject().name() + "': no default clip to play");
    return;
  }
  play(defaultClip);
}

// Without clearing the pending flag, the next advance() would start the default clip. `current_`
// stays, so currentClip() still names the stopped clip.
void Animation::stop() {
  autoPlayPending_ = false;
  playing_ = false;
}

bool Animation::isPlaying(std::string_view name) const {
  return playing_ && currentClip() == name;
}

void Animation::setSpeed(std::string_view name, float s) {
  // This may create the entry, so a speed set before the first play is kept: setSpeed("Run", 2),
  // then play("Run") starts at speed 2.
  if (ClipState* st = state(name)) {
    st->speed = s;
    if (current_ >= 0 && st == &states_[static_cast<size_t>(current_)]) currentSpeed_ = s;
  }
}

float Animation::clipSpeed(std::string_view name) const {
  for (const ClipState& s : states_)
    if (s.name == name) return s.speed;
  return 1;
}

const std::string& Animation::currentClip() const {
  static const std::string none;
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

void Animation::rebind() {
  for (ClipState& s : states_) s.binding.reset();
}

void Animation::OnEnable() {
  // Only the first enabling arms the automatic start; later ones continue with the playing state
  // and time that OnDisable() left untouched.
  if (!everEnabled_) {
    everEnabled_ = true;
    autoPlayPending_ = playAutomatically;
  }
  if (AnimSystem* sys = world().system<AnimSystem>()) sys->add(*this);
}

void Animation::OnDisable() {
  if (AnimSystem* sys = world().system<AnimSystem>()) sys->remove(*this);
}

void Animation::OnDestroy() {
  OnDisable();
}

// Returns true only when a pose was written; AnimSystem uses that to tell which poses left to this
// player still need writing.
bool Animation::advance(float dt, bool sample, PoseCache* poses) {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // A clip started by code before the first update wins over the default, and an empty default
    // is passed over without the warning play() gives.
    if (!playing_ && !defaultClip.empty()) play(defaultClip);
  }
  if (!playing_) return false;
  const Clip& clip = *currentClip_;
  stepClock(dt);
  if (!sample) return false;
  // `playing_` is not checked again after the clock step, so an update that began with a clip
  // playing still writes its pose.
  states_[static_cast<size_t>(current_)].binding.apply(clip, *this, clip.wrapTime(time_), poses);
  return true;
}

}  // namespace ft
