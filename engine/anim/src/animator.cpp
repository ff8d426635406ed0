/*
 * Runs a controller's state machines on one object: per layer it keeps a current state and a
 * clock, moves the clock, takes transitions and poses the object from the state's clip. bind()
 * loads the controller data and sizes the parameter values, clocks and bindings that the other
 * methods index. Setters and play() change the inputs between updates, and advance() then walks
 * the layers in index order. The layers share one set of parameter values, so a trigger used up by
 * one layer is gone for later ones in the same call.
 */
#include "anim/animator.h"

#include <algorithm>
#include <cmath>

#include "anim/anim_assets.h"
#include "anim/anim_system.h"
#include "anim/animation.h"
#include "core/world.h"

namespace ft {

namespace {

// prevN and n are the clock before and after the step, in state lengths, and they keep counting
// past 1. With e = 0.25 a loop going from 1.2 to 1.3 passes the exit point, since floor(0.95) = 0
// and floor(1.05) = 1; from 1.3 to 1.4 it does not.
bool exitReached(const Transition& t, float prevN, float n, bool loop) {
  if (!t.hasExitTime) return true;
  float e = t.exitTime;
  // An exit time of 1 or more counts whole rounds, so 2.5 on a loop waits for two and a half of
  // them.
  if (!loop || e >= 1) return n >= e;
  // Looping with an exit point inside the loop: once per loop, as the time passes it.
  return std::floor(n - e) > std::floor(prevN - e);
}

// The state's loop flag overrides the clip's wrap mode: a non-looping state holds the last pose,
// and a looping one repeats even a clip marked once. Ping-pong survives.
float poseTime(const StateDef& s, float time) {
  if (!s.clip) return 0;
  const Clip& c = *s.clip;
  if (!s.loop) return std::clamp(time, 0.0f, c.length);
  return c.wrapTime(time, c.wrap == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop);
}

}  // namespace

// bind() does not clear warned_, so binding the same bad controller again stays silent.
void Animator::warnOnce(const std::string& key, const std::string& line) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  world().logHub().write("Animator on '" + gameObject().name() + "': " + line);
}

// Everything from the previous controller is dropped before the first early return, so a failed
// bind leaves no layers and no stale indices.
bool Animator::bind() const {
  bindTried_ = true;
  boundOk_ = false;
  boundName_ = controller;
  data_.reset();
  values_.clear();
  clock0_ = LayerClock();
  moreClocks_.clear();
  bindings_.clear();
  covers_.clear();
  layerCount_ = 0;
  if (controller.empty()) {
    // The control character in front keeps this key apart from parameter names, which param() uses
    // as keys unchanged.
    warnOnce("\x01controller", "no controller set");
    return false;
  }
  try {
    data_ = AnimAssets::shared().controllers().get(controller);
  } catch (const AnimDataError& e) {
    warnOnce("\x01controller:" + controller, std::string("controller skipped: ") + e.what());
    return false;
  }
  if (data_->layers.size() > kMaxLayers) {
    warnOnce("\x01controller:" + controller,
             "controller skipped: more than " + std::to_string(kMaxLayers) + " layers");
    data_.reset();
    return false;
  }
  for (const ParamDef& p : data_->parameters) values_.push_back(p.defaultValue ? 1 : 0);
  layerCount_ = static_cast<uint16_t>(data_->layers.size());
  // Layer 0 has its clock in clock0_; this holds the others, and must be sized before clock(i) is
  // used below.
  if (layerCount_ > 1) moreClocks_.resize(layerCount_ - 1);
  bindings_.resize(layerCount_);
  covers_.resize(layerCount_);
  for (size_t i = 0; i < layerCount_; ++i) {
    const LayerDef& d = data_->layers[i];
    clock(i).state = d.defaultState;
    clock(i).time = 0;
    clock(i).rate = d.states[static_cast<size_t>(d.defaultState)].speed;
    clock(i).posing = d.states[static_cast<size_t>(d.defaultState)].clip != nullptr;
    // A layer none of whose states has a clip poses nothing and keeps no bindings (a
    // crowd's state machines, whose clip players pose the figures).
    bool anyClip = false;
    for (const StateDef& st : d.states) anyClip = anyClip || st.clip;
    if (anyClip) bindings_[i].assign(d.states.size(), ClipBinding());
  }
  boundOk_ = true;
  return true;
}

// Returns an index into values_, or -1 after a warning. With anyKind the kind check is skipped,
// which lets getBool() read triggers too.
int Animator::param(std::string_view name, ParamKind kind, bool anyKind) const {
  if (!ensureBound()) return -1;
  int i = data_->parameterIndex(name);
  std::string n(name);
  if (i < 0) {
    warnOnce(n, "no parameter '" + n + "' in controller '" + data_->name + "'");
    return -1;
  }
  ParamKind k = data_->parameters[static_cast<size_t>(i)].kind;
  if (!anyKind && k != kind) {
    warnOnce(n, "parameter '" + n + "' is a " + (k == ParamKind::Bool ? "bool" : "trigger") +
                    ", not a " + (kind == ParamKind::Bool ? "bool" : "trigger"));
    return -1;
  }
  return i;
}

void Animator::setBool(std::string_view name, bool value) {
  if (int i = param(name, ParamKind::Bool); i >= 0) {
    values_[static_cast<size_t>(i)] = value;
    stir();
  }
}

bool Animator::getBool(std::string_view name) const {
  int i = param(name, ParamKind::Bool, true);
  return i >= 0 && values_[static_cast<size_t>(i)];
}

// The trigger stays set across updates until a transition that tests it fires or resetTrigger()
// clears it.
void Animator::setTrigger(std::string_view name) {
  if (int i = param(name, ParamKind::Trigger); i >= 0) {
    values_[static_cast<size_t>(i)] = 1;
    stir();
  }
}

void Animator::resetTrigger(std::string_view name) {
  if (int i = param(name, ParamKind::Trigger); i >= 0) {
    values_[static_cast<size_t>(i)] = 0;
    stir();
  }
}

bool Animator::hasParameter(std::string_view name) const {
  return ensureBound() && data_->parameterIndex(name) >= 0;
}

const Animator::LayerClock* Animator::clockAt(int layer) const {
  if (!ensureBound() || layer < 0 || static_cast<size_t>(layer) >= layerCount_) return nullptr;
  return &clock(static_cast<size_t>(layer));
}

// Starts the state from time 0; time left over from the old state is not carried across. quiet is
// cleared because the new state has other outgoing transitions to test.
void Animator::enter(size_t layer, int state) {
  LayerClock& l = clock(layer);
  const StateDef& s = data_->layers[layer].states[static_cast<size_t>(state)];
  l.state = state;
  l.time = 0;
  l.rate = s.speed;
  l.posing = s.clip != nullptr;
  l.quiet = false;
  if (s.clip) {
    ClipBinding& b = bindings_[layer][static_cast<size_t>(state)];
    // Entering again is the moment to look for targets that were missing earlier. An unbound
    // binding is left alone, since apply() binds it on first use.
    if (b.bound()) b.refresh(*s.clip, transform());
  }
}

void Animator::play(std::string_view state, int layer) {
  if (!ensureBound()) return;
  if (layer < 0 || static_cast<size_t>(layer) >= layerCount_) {
    warnOnce("\x01layer" + std::to_string(layer), "no layer " + std::to_string(layer));
    return;
  }
  const size_t li = static_cast<size_t>(layer);
  int s = data_->layers[li].stateIndex(state);
  if (s < 0) {
    warnOnce("\x01state:" + std::string(state),
             "no state '" + std::string(state) + "' in layer " + std::to_string(layer));
    return;
  }
  // Playing the current state does not restart it.
  if (s != clock(li).state) enter(li, s);
}

const std::string& Animator::currentStateName(int layer) const {
  static const std::string none;
  const LayerClock* l = clockAt(layer);
  if (!l) return none;
  return data_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l->state)].name;
}

bool Animator::isInState(std::string_view state, int layer) const {
  // The layer is checked first so that the fallback name for an unknown layer is not compared with
  // the argument.
  return clockAt(layer) && currentStateName(layer) == state;
}

// Not wrapped for loops: a state of length 2 at time 5 gives 2.5.
float Animator::normalizedTime(int layer) const {
  const LayerClock* l = clockAt(layer);
  if (!l) return 0;
  const StateDef& s =
      data_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l->state)];
  return l->time / s.length();
}

int Animator::layerCount() const {
  return ensureBound() ? static_cast<int>(layerCount_) : 0;
}

const ControllerData* Animator::controllerData() const {
  return ensureBound() ? data_.get() : nullptr;
}

// Only marks the bindings unbound; each finds its transforms again when it is next applied.
void Animator::rebind() {
  for (auto& layer : bindings_)
    for (ClipBinding& b : layer) b.reset();
}

void Animator::OnEnable() {
  if (AnimSystem* sys = world().system<AnimSystem>()) sys->add(*this);
}

void Animator::OnDisable() {
  if (AnimSystem* sys = world().system<AnimSystem>()) sys->remove(*this);
}

void Animator::OnDestroy() {
  OnDisable();
}

// Tests conditions but not exit times, because time alone can make an exit time pass. A transition
// with only an exit time is therefore not blocked and keeps the layer being checked at each step.
bool Animator::noneCanFire(const LayerClock& l, size_t layer) const {
  const LayerDef& d = data_->layers[layer];
  for (const Transition& t : d.transitions) {
    bool any = t.from == Transition::kAnyState;
    if (!any && t.from != l.state) continue;
    if (any && t.to == l.state && !t.canTransitionToSelf) continue;
    bool blocked = false;
    for (size_t c = 0; !blocked && c < t.conditions.size(); ++c)
      blocked =
          values_[static_cast<size_t>(t.conditions[c].param)] != (t.conditions[c].value ? 1 : 0);
    if (!blocked) return false;
  }
  return true;
}

Animation* Animator::clipPlayer() {
  const uint64_t layout = world().layoutVersion();
  // The component search is repeated only when the world's layout version changes; a search that
  // found nothing is remembered as well.
  if (layout != clipPlayerLayout_) {
    clipPlayer_ = gameObject().getComponent<Animation>();
    clipPlayerLayout_ = layout;
  }
  return clipPlayer_.get();
}

void Animator::advance(float dt, bool sample, PoseCache* poses) {
  advance(dt, sample, poses, nullptr);
}

void Animator::advance(float dt, bool sample, PoseCache* poses, AnimSystem* sys) {
  if (!ensureBound()) return;
  for (size_t li = 0; li < layerCount_; ++li) {
    LayerClock& l = clock(li);
    // A quiet layer has no transition that could fire with the present parameters, so its clock
    // just runs on. It must still move, or normalized time and later exit checks would be off.
    if (l.quiet && !sample) {
      l.time += dt * speed * l.rate;
      continue;
    }
    const LayerDef& d = data_->layers[li];
    const StateDef* s = &d.states[static_cast<size_t>(l.state)];
    if (l.quiet) {
      l.time += dt * speed * l.rate;
    } else {
      float prevN = l.time / s->length();
      l.time += dt * speed * s->speed;
      float n = l.time / s->length();
      bool fired = false;
      // The first match wins and ends the loop, so a layer takes at most one transition per call,
      // and the order of the list is the priority.
      for (const Transition& t : d.transitions) {
        bool any = t.from == Transition::kAnyState;
        if (!any && t.from != l.state) continue;
        // Without this, an any-state transition whose bool stays true would re-enter its target on
        // every update and hold it at time 0.
        if (any && t.to == l.state && !t.canTransitionToSelf) continue;
        bool ok = exitReached(t, prevN, n, s->loop);
        for (size_t c = 0; ok && c < t.conditions.size(); ++c)
          ok = values_[static_cast<size_t>(t.conditions[c].param)] ==
               (t.conditions[c].value ? 1 : 0);
        if (!ok) continue;
        bool consumed = false;
        // Triggers are cleared only once the whole transition has passed, so one that waits for
        // its exit time does not lose its trigger.
        for (const Condition& c : t.conditions)
          if (data_->parameters[static_cast<size_t>(c.param)].kind == ParamKind::Trigger) {
            values_[static_cast<size_t>(c.param)] = 0;
            consumed = true;
          }
        if (consumed) stir();  // the layers after this one see the trigger gone
        enter(li, t.to);
        // The pose below must come from the state just entered, at time 0.
        s = &d.states[static_cast<size_t>(l.state)];
        fired = true;
        break;
      }
      if (!fired) l.quiet = noneCanFire(l, li);
    }
    if (sample && s->clip) {
      ClipBinding& b = bindings_[li][static_cast<size_t>(l.state)];
      const float t = poseTime(*s, l.time);
      // When the system takes the pose over, nothing is applied here; without a system the binding
      // writes directly.
      if (!sys || !sys->leaveToClipPlayer(*this, li, l.state, b, *s->clip, t))
        b.apply(*s->clip, *this, t, poses);
    }
  }
}

}  // namespace ft
