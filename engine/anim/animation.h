// The clip player: plays one named clip at a time on its object's hierarchy.
//
//   auto* a = figure.addComponent<Animation>();
//   a->clips = {"Armature|run_empty_5", "Armature|idle_empty_6"};
//   a->setSpeed("Armature|run_empty_5", 0.5f);
//   a->play("Armature|run_empty_5");   // already playing: keeps going, no restart
//   a->isPlaying();                     // false once a "once" clip has run through
//
// Rules:
// - A name must be in `clips` (or be `defaultClip`) and exist in the clip library;
//   otherwise play() logs once per name and changes nothing. A clip whose data is
//   bad is logged once and skipped the same way.
// - With `playAutomatically`, the default clip starts on the first update after the
//   component is first enabled, unless something was played before that.
// - Time advances in AnimSystem::update (scaled time) by dt x speed x the clip's own
//   speed. A once clip leaves its last pose and stops; clampForever holds the last
//   pose and keeps playing; loop and pingpong never end.
// - Disabled (setEnabled(false)) or on an inactive object: no time passes and
//   nothing is sampled; the pose and the clip time are held until enabled again.
// - Tracks not in the playing clip keep whatever pose they had.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/clip.h"
#include "anim/clip_binding.h"
#include "core/component.h"

namespace ft {

class AnimSystem;
class PoseCache;

class Animation : public Component {
 public:
  std::vector<std::string> clips;
  std::string defaultClip;
  bool playAutomatically = true;
  float speed = 1;

  void play(std::string_view name);
  void play();  // the default clip
  void stop();
  bool isPlaying() const { return playing_; }
  bool isPlaying(std::string_view name) const;
  void setSpeed(std::string_view name, float s);
  float clipSpeed(std::string_view name) const;  // 1 for clips never set
  // The clip last played ("" when none) and its play time in seconds (before the wrap).
  const std::string& currentClip() const;
  float time() const { return time_; }
  // Finds every track's target again (after renaming or replacing parts).
  void rebind();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by AnimSystem: advances by `dt` seconds and, when `sample`, poses the hierarchy
  // (with the frame's shared samples from `poses` when given). True when it posed.
  bool advance(float dt, bool sample, PoseCache* poses = nullptr);

 private:
  friend class AnimSystem;
  struct ClipState {
    std::string name;
    std::shared_ptr<const Clip> clip;  // null: unknown or bad data
    float speed = 1;
    ClipBinding binding;
  };
  // The state for `name`, created on first use; null (and one log line) when unusable.
  ClipState* state(std::string_view name);
  // The clip time moving on (playing); a once clip stops at its end. Inline, for the
  // system's loop over a crowd.
  void stepClock(float dt) {
    time_ += dt * speed * currentSpeed_;
    // The end pose (or the start, played backwards) is the last one a once clip shows.
    if (currentClip_->wrap == WrapMode::Once && (time_ >= currentClip_->length || time_ < 0))
      playing_ = false;
  }
  bool listed(std::string_view name) const;
  void warnOnce(const std::string& key, const std::string& line);

  // What an update reads, in the cache line after `speed`: the clip time, and the current
  // state's clip and speed (also in states_), so that a crowd's update reads nothing but
  // the Animation's line and the shared clip.
  float time_ = 0;
  float currentSpeed_ = 1;
  const Clip* currentClip_ = nullptr;
  int current_ = -1;
  bool playing_ = false;
  bool autoPlayPending_ = false;
  bool everEnabled_ = false;
  std::vector<ClipState> states_;
  std::vector<std::string> warned_;
  // The system's update in which it last posed, and with which clip.
  uint64_t posedIn_ = 0;
  const Clip* posedClip_ = nullptr;
  int slot_ = -1;  // index in AnimSystem's list while registered
};

}  // namespace ft
