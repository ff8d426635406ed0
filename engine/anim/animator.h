// The animation state machine: a controller's states, driven by bool and trigger
// parameters, posing its object's hierarchy with the current state's clip.
//
//   auto* a = runner.addComponent<Animator>();
//   a->controller = "Runner";              // from <assetsRoot>/anim/controllers/*.json
//   a->setBool("isWalking", true);         // Idle -> Run on the next update
//   a->setTrigger("isJumping");            // stays set until a transition uses it
//   if (a->isInState("Dance") && a->normalizedTime() > 1) { ... }
//
// Rules:
// - The controller is looked up on first use and again whenever `controller`
//   changes; parameters then take their defaults and each layer enters its default
//   state. An unknown or bad controller is logged once; the Animator then does
//   nothing and its queries read "" / false / 0.
// - Each update (AnimSystem, scaled time), per layer: the state's time advances by
//   dt x speed x the state's speed; then the first transition that holds fires
//   ("any" transitions first, then the current state's, in file order) and the new
//   state starts at time 0; at most one transition per layer per update. The
//   triggers named in a fired transition's conditions are consumed.
// - An "any" transition does not fire into the current state unless it says
//   canTransitionToSelf, so "isDying -> Die" enters Die once.
// - Exit time: normalized time >= exitTime; for looping states with an exit time
//   below 1, at the moment the time passes k + exitTime in each loop.
// - normalizedTime() = state time / clip length: grows past 1 for non-looping
//   states (which hold their last pose); for looping ones the integer part counts
//   loops. A state without a clip poses nothing and lasts 1 s.
// - An unknown parameter, or a bool used as a trigger or the reverse, is logged once
//   per name and ignored (getBool reads false).
// - Layers pose in order; a later layer overrides the tracks it has. Switches are
//   instant (no cross-fade). Disabled: nothing advances, the pose is held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/clip_binding.h"
#include "anim/controller.h"
#include "core/component.h"
#include "core/ref.h"

namespace ft {

class AnimSystem;
class Animation;
class PoseCache;

class Animator : public Component {
 public:
  std::string controller;

 private:
  // A layer's clock: all that an update reads and writes while nothing can fire.
  struct LayerClock {
    int state = 0;
    float time = 0;  // seconds of clip time in the current state
    float rate = 1;  // the state's speed
    // No transition out of the state can fire until a parameter changes (each has a
    // condition that is false): its step is only the clip time moving on. A crowd of
    // figures standing in one state then skips the transition checks.
    bool quiet = false;
    // The state has a clip: an update that writes poses has one to write.
    bool posing = false;
  };
  // What a crowd's update reads, between `controller` and `speed` so that it all stays
  // within the Animator's first two cache lines: the name bound (to see that `controller`
  // still names it), the first layer's clock (nearly every controller has one layer),
  // whether the binding worked and the layer count. Bound lazily, also from const queries.
  mutable std::string boundName_;
  mutable LayerClock clock0_;
  mutable bool bindTried_ = false;
  mutable bool boundOk_ = false;     // a controller is loaded (data_ is set)
  mutable uint16_t layerCount_ = 0;  // at most kMaxLayers

 public:
  float speed = 1;

 private:
  static constexpr size_t kMaxLayers = 0xffff;
  mutable std::shared_ptr<const ControllerData> data_;

 public:
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;

  // Enters `state` at time 0; the current state is left running. Unknown: logged once.
  void play(std::string_view state, int layer = 0);
  const std::string& currentStateName(int layer = 0) const;
  bool isInState(std::string_view state, int layer = 0) const;
  float normalizedTime(int layer = 0) const;
  int layerCount() const;
  // The controller in use (null when none could be loaded).
  const ControllerData* controllerData() const;
  // Finds every track's target again (after renaming or replacing parts).
  void rebind();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by AnimSystem: advances by `dt` seconds and, when `sample`, poses the hierarchy
  // (with the frame's shared samples from `poses` when given).
  void advance(float dt, bool sample, PoseCache* poses = nullptr);

 private:
  friend class AnimSystem;
  // The same within the system's update, which may leave a layer's pose to the figure's
  // clip player when that one overwrites all of it.
  void advance(float dt, bool sample, PoseCache* poses, AnimSystem* sys);
  // The clip player on this object (looked up again when the world's layout moved on).
  Animation* clipPlayer();
  // Whether a layer's pose, from `mine`, is all overwritten by the clip player's binding
  // `theirs`: worked out again when either binding or the hierarchy changed.
  struct Cover {
    const ClipBinding* mine = nullptr;
    const ClipBinding* theirs = nullptr;
    uint32_t mineGeneration = 0;
    uint32_t theirsGeneration = 0;
    uint64_t hierarchy = 0;
    bool covered = false;
  };
  // A parameter changed: every layer checks its transitions again.
  void stir() const {
    clock0_.quiet = false;
    for (LayerClock& c : moreClocks_) c.quiet = false;
  }
  LayerClock& clock(size_t layer) const { return layer == 0 ? clock0_ : moreClocks_[layer - 1]; }
  bool noneCanFire(const LayerClock& l, size_t layer) const;
  // The controller is loaded and is still the one named (inline: it runs for every
  // figure every frame).
  bool boundToCurrent() const { return bindTried_ && boundName_ == controller; }
  bool ensureBound() const { return boundToCurrent() ? boundOk_ : bind(); }
  // All of an update of a figure whose one layer can fire nothing and has no pose to
  // write (poses are not written, or its state has no clip: a bot's state machine, whose
  // clip player poses it): its clock moves on. False when the full step is needed.
  // Inline, for the system's loop over a crowd.
  bool stepQuietly(float dt, bool sample) {
    if (layerCount_ != 1 || !clock0_.quiet || (sample && clock0_.posing) || !boundToCurrent() ||
        !boundOk_)
      return false;
    clock0_.time += dt * speed * clock0_.rate;
    return true;
  }
  bool bind() const;
  void enter(size_t layer, int state);
  const LayerClock* clockAt(int layer) const;
  // Index of a parameter of `kind`, or -1 after logging (once per name).
  int param(std::string_view name, ParamKind kind, bool anyKind = false) const;
  void warnOnce(const std::string& key, const std::string& line) const;

  mutable std::vector<LayerClock> moreClocks_;
  mutable std::vector<uint8_t> values_;
  // Per layer, per state: the clip's tracks bound on first use (none for a layer
  // without clips).
  mutable std::vector<std::vector<ClipBinding>> bindings_;
  mutable std::vector<Cover> covers_;  // per layer
  Ref<Animation> clipPlayer_;
  uint64_t clipPlayerLayout_ = 0;  // the world's layout version when it was looked up
  mutable std::vector<std::string> warned_;
  int slot_ = -1;  // index in AnimSystem's list while registered
};

}  // namespace ft
