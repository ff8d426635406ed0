#include "redlight/autoplay_redlight.h"

#include <cmath>
#include <cstdio>

#include "core/world.h"
#include "redlight/cutter_detection_check.h"
#include "redlight/game_manager.h"
#include "redlight/player_movement.h"
#include "ui/joystick.h"

namespace ft {

namespace {

// Let go this long before a walk phase ends: the doll's stop comes on the frame the
// walk wait is over, and the release must land before it.
constexpr double kReleaseMargin = 0.25;
// The blade's lane is this deep around the blade, and its edge this close is too close.
constexpr float kLaneBefore = 2.6f, kLaneAfter = 1.2f, kSideClearance = 1.9f;
constexpr float kRunSpeed = 7;

// world.findObjectOfType<T>(), asked again only when objects came, went, switched on or
// off or gained components (the world's layout and activity versions) or the one found is
// gone: a crowd's thousands of objects are not walked twice a frame.
template <class T>
class FoundOfType {
 public:
  T* get(World& w) {
    const uint64_t layout = w.layoutVersion(), activity = w.activityVersion();
    if (!asked_ || layout != layout_ || activity != activity_ || (found_ && !ref_)) {
      T* t = w.findObjectOfType<T>();
      ref_ = t;
      found_ = t != nullptr;
      asked_ = true;
      layout_ = layout;
      activity_ = activity;
    }
    return ref_.get();
  }

 private:
  Ref<T> ref_;
  bool asked_ = false, found_ = false;
  uint64_t layout_ = 0, activity_ = 0;
};

class RedLightAutoplay : public RoundAutoplay {
 public:
  RedLightAutoplay(World& w, AutoplayConfig c) : RoundAutoplay(w, std::move(c), "RedLight") {}

 protected:
  RoundManager* manager() override { return GameManager::instance.get(); }
  const char* startOperation() const override { return "Tap_ToStart"; }

  void onSceneBegin(RoundManager& /*m*/) override {
    begun_ = false;
    lastRed_ = false;
  }

  void idle(RoundManager& /*m*/) override {
    if (Joystick* stick = Joystick::find("Joystick"); stick && stick->isHeld()) stick->release();
  }

  void play(RoundManager& m) override {
    auto& gm = static_cast<GameManager&>(m);
    const double t = now();
    if (!begun_) {
      begun_ = true;
      phaseStart_ = t;
    }
    if (GameManager::headTime != lastRed_) {
      lastRed_ = GameManager::headTime;
      if (!lastRed_) phaseStart_ = t;
      // A careless player keeps going into this red light.
      else
        careless_ = mistake();
    }
    bool go = !GameManager::headTime && walkTimeLeft(gm, t) > kReleaseMargin;
    if (go && !bladeClear(gm)) go = false;
    if (careless_ && GameManager::headTime) go = true;
    Joystick* stick = Joystick::find("Joystick");
    if (!stick) return;
    if (go)
      stick->hold({0, 1});
    else if (stick->isHeld())
      stick->release();
  }

 private:
  double walkTimeLeft(const GameManager& gm, double t) const {
    if (gm.WalkTime.empty()) return 0;
    const int step = gm.TEMP_SQ;
    if (step < 0 || static_cast<size_t>(step) >= gm.WalkTime.size()) return 0;
    return gm.WalkTime[static_cast<size_t>(step)] - (t - phaseStart_);
  }

  // Whether the runner may keep going with the blade where it is and where it heads.
  bool bladeClear(GameManager& gm) {
    GameObject* bladeRoot = gm.Cutter_Blade_Obj.get();
    auto* cutter = cutter_.get(world());
    auto* player = player_.get(world());
    if (!bladeRoot || !bladeRoot->activeInHierarchy() || !cutter || !player) return true;
    const Vec3 b = cutter->transform().position();
    const Vec3 p = player->transform().position();
    const float vx = (b.x - lastBladeX_) / std::max(1e-4f, Time::deltaTime());
    lastBladeX_ = b.x;
    if (p.z < b.z - kLaneBefore - 1.5f || p.z > b.z + kLaneAfter) return true;
    if (p.z > b.z - kLaneBefore + 0.6f) return true;  // committed: stopping in the lane is worse
    const float cross = (kLaneBefore + kLaneAfter + 1.0f) / kRunSpeed;
    for (float t = 0; t <= cross; t += 0.05f)
      if (std::fabs(b.x + vx * t - p.x) < kSideClearance) return false;
    return true;
  }

  FoundOfType<Cutter_Detection_Check> cutter_;
  FoundOfType<PlayerMovement> player_;
  bool begun_ = false, lastRed_ = false, careless_ = false;
  double phaseStart_ = 0;
  float lastBladeX_ = 0;
};

}  // namespace

void installRedLightAutoplay(World& w, AutoplayConfig config) {
  installRoundAutoplay<RedLightAutoplay>(w, std::move(config));
}

}  // namespace ft
