#include "anim/anim_system.h"

#include <charconv>
#include <optional>

#include "anim/anim_assets.h"
#include "anim/animation.h"
#include "anim/animator.h"
#include "core/reflect.h"

namespace ft {

// The components lie apart on the heap and each one's work is short: ask for the one a
// few places ahead, so its cache misses overlap with this one's work. An update reads the
// first two cache lines of an Animator or an Animation (their hot fields sit there).
template <class T>
void AnimSystem::prefetchAhead(const std::vector<T*>& list, size_t i) {
  constexpr size_t kAhead = 8;
  if (i + kAhead >= list.size()) return;
  if (const T* c = list[i + kAhead]) {
    const char* p = reinterpret_cast<const char*>(c);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
  }
}

void AnimSystem::add(Animation& a) {
  animations_.add(a);
}
void AnimSystem::remove(Animation& a) {
  animations_.remove(a);
}
void AnimSystem::add(Animator& a) {
  animators_.add(a);
}
void AnimSystem::remove(Animator& a) {
  animators_.remove(a);
}

void AnimSystem::compact() {
  animations_.compact();
  animators_.compact();
}

bool AnimSystem::leaveToClipPlayer(Animator& a, size_t layer, int state, const ClipBinding& b,
                                   const Clip& clip, float t) {
  if (ClipBinding::switches() != switchesAtStart_) return false;
  Animation* p = a.clipPlayer();
  if (!p || p->slot_ < 0 || !p->playing_ || p->current_ < 0) return false;
  const Animation::ClipState& st = p->states_[static_cast<size_t>(p->current_)];
  if (!st.clip) return false;
  Animator::Cover& c = a.covers_[layer];
  const uint64_t hierarchy = Transform::hierarchyVersion();
  if (c.mine != &b || c.theirs != &st.binding || c.mineGeneration != b.generation() ||
      c.theirsGeneration != st.binding.generation() || c.hierarchy != hierarchy) {
    c.mine = &b;
    c.theirs = &st.binding;
    c.mineGeneration = b.generation();
    c.theirsGeneration = st.binding.generation();
    c.hierarchy = hierarchy;
    c.covered = b.coveredBy(clip, st.binding, *st.clip);
  }
  if (!c.covered) return false;
  left_.push_back(LeftPose{&a, layer, state, &clip, t, p, st.clip.get()});
  return true;
}

void AnimSystem::update(float dt) {
  compact();
  const bool sample = sampling_;
  poses_.clear();
  ++serial_;
  switchesAtStart_ = ClipBinding::switches();
  // Counts taken up front: a component enabled by a track starts next frame.
  const std::vector<Animator*>& animators = animators_.items();
  for (size_t i = 0, n = animators.size(); i < n; ++i) {
    prefetchAhead(animators, i);
    if (Animator* a = animators[i])
      if (!a->stepQuietly(dt, sample)) a->advance(dt, sample, &poses_, this);
  }
  const std::vector<Animation*>& animations = animations_.items();
  for (size_t i = 0, n = animations.size(); i < n; ++i) {
    prefetchAhead(animations, i);
    Animation* a = animations[i];
    if (!a) continue;
    if (!sample && !a->autoPlayPending_) {
      if (a->playing_) a->stepClock(dt);
      continue;
    }
    if (a->advance(dt, sample, &poses_)) {
      a->posedIn_ = serial_;
      a->posedClip_ = a->currentClip_;
    }
  }
  leftCount_ = left_.size();
  // A track switched an object and its callbacks may have stopped a clip player that was
  // to pose: the poses left to one that did not pose are written now.
  if (ClipBinding::switches() != switchesAtStart_)
    for (const LeftPose& e : left_)
      if (e.by->posedIn_ != serial_ || e.by->posedClip_ != e.byClip)
        e.animator->bindings_[e.layer][static_cast<size_t>(e.state)].apply(*e.clip, *e.animator,
                                                                           e.time, &poses_);
  left_.clear();
  poses_.clear();  // no clip pointers kept across frames
  compact();
}

void installAnim(World& world) {
  if (world.system<AnimSystem>()) return;
  AnimSystem& sys = world.addSystem<AnimSystem>();
  // Components enabled before the system existed join it now.
  for (GameObject* o : world.objects()) {
    for (Animation* a : o->getComponents<Animation>())
      if (a->isActiveAndEnabled()) sys.add(*a);
    for (Animator* a : o->getComponents<Animator>())
      if (a->isActiveAndEnabled()) sys.add(*a);
  }
}

void registerAnimTypes(TypeRegistry& r) {
  r.add<Animation>("Animation")
      .field("clips", &Animation::clips)
      .field("defaultClip", &Animation::defaultClip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("speed", &Animation::speed)
      .op("play", static_cast<void (Animation::*)()>(&Animation::play))
      .op("stop", &Animation::stop)
      .reading<std::string>("clip", [](const Animation& a) { return a.currentClip(); })
      .reading<bool>("isPlaying", [](const Animation& a) { return a.isPlaying(); });
  // A layer is named by its index; the parameter by its name.
  auto layer = [](const Animator& a, std::string_view key) -> std::optional<int> {
    int i = 0;
    auto res = std::from_chars(key.data(), key.data() + key.size(), i);
    if (res.ec != std::errc() || res.ptr != key.data() + key.size() || i < 0 || i >= a.layerCount())
      return std::nullopt;
    return i;
  };
  // Before a run: the controller the scene names (null when it names none or a bad one,
  // which the Animator reports itself once it runs).
  auto controllerOf = [](const SceneValues& v) -> const ControllerData* {
    const FieldValue* name = v("controller");
    const auto* s = name ? std::get_if<std::string>(&name->v) : nullptr;
    if (!s || s->empty()) return nullptr;
    return AnimAssets::shared().controllers().find(*s).get();  // the library keeps it
  };
  auto layerKeys = [controllerOf](const SceneValues& v) -> std::optional<std::vector<std::string>> {
    const ControllerData* c = controllerOf(v);
    if (!c) return std::nullopt;
    std::vector<std::string> keys;
    for (size_t i = 0; i < c->layers.size(); ++i) keys.push_back(std::to_string(i));
    return keys;
  };
  r.add<Animator>("Animator")
      .field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .keyedReading<bool>("parameter",
                          [](const Animator& a, std::string_view name) -> std::optional<bool> {
                            if (!a.hasParameter(name)) return std::nullopt;
                            return a.getBool(name);
                          })
      .keyedReading<std::string>(
          "state",
          [layer](const Animator& a, std::string_view key) -> std::optional<std::string> {
            auto i = layer(a, key);
            if (!i) return std::nullopt;
            return a.currentStateName(*i);
          },
          "0")
      .keyedReading<float>(
          "normalizedTime",
          [layer](const Animator& a, std::string_view key) -> std::optional<float> {
            auto i = layer(a, key);
            if (!i) return std::nullopt;
            return a.normalizedTime(*i);
          },
          "0")
      .keys("parameter",
            [controllerOf](const SceneValues& v) -> std::optional<std::vector<std::string>> {
              const ControllerData* c = controllerOf(v);
              if (!c) return std::nullopt;
              std::vector<std::string> names;
              for (const ParamDef& p : c->parameters) names.push_back(p.name);
              return names;
            })
      .keys("state", layerKeys)
      .keys("normalizedTime", layerKeys);
}

}  // namespace ft
