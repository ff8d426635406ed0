#include "redlight/autoplay_redlight.h"

#include <cmath>
#include <cstdio>

#include "core/world.h"
#include "redlight/cutter_detection_check.h"
#include "redlight/game_manager.h"
#include "redlight/player_movement.h"
#include "shell/progress_keys.h"
#include "ui/button.h"
#include "ui/joystick.h"

namespace ft {

namespace {

// Let go this long before a walk phase ends: the doll's stop comes on the frame the
// walk wait is over, and the release must land before it.
constexpr double kReleaseMargin = 0.25;
// Seconds to read a dialog before pressing on.
constexpr double kDialogPause = 1.3;
// The blade's lane is this deep around the blade, and its edge this close is too close.
constexpr float kLaneBefore = 2.6f, kLaneAfter = 1.2f, kSideClearance = 1.9f;
constexpr float kRunSpeed = 7;

Button* buttonCalling(GameObject* dialog, std::string_view op) {
  if (!dialog) return nullptr;
  for (Button* b : dialog->getComponentsInChildren<Button>())
    for (const std::string& c : b->calls)
      if (c.find(op) != std::string::npos) return b;
  return nullptr;
}

class RedLightAutoplay : public System {
 public:
  explicit RedLightAutoplay(World& w) : world_(w) {}
  AutoplayPrint print;

  void update(float /*dt*/) override {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (generation_ != world_.sceneGeneration()) beginScene();
    const double now = world_.time().time;
    Joystick* stick = Joystick::find("Joystick");

    if (!gm->IS_GAME_RUNNING) {
      if (stick && stick->isHeld()) stick->release();
      if (!started_) {
        if (GameObject* home = gm->HomeScreen_Pannel.get(); home && home->activeInHierarchy())
          if (Button* b = buttonCalling(home, "Tap_ToStart")) b->press();
        return;
      }
      if (!reported_) report(now);
      dialogs(*gm, now);
      return;
    }
    if (!started_) {
      started_ = true;
      startTime_ = now;
      phaseStart_ = now;
    }
    if (GameManager::headTime != lastRed_) {
      lastRed_ = GameManager::headTime;
      if (!lastRed_) phaseStart_ = now;
    }
    bool go = !GameManager::headTime && walkTimeLeft(*gm, now) > kReleaseMargin;
    if (go && !bladeClear(*gm)) go = false;
    if (!stick) return;
    if (go)
      stick->hold({0, 1});
    else if (stick->isHeld())
      stick->release();
  }

 private:
  void beginScene() {
    generation_ = world_.sceneGeneration();
    started_ = reported_ = pressed_ = false;
    lastRed_ = false;
    dialogSince_ = -1;
    level_ = Prefs::getInt(keys::LEVEL_NUMBER);
  }

  double walkTimeLeft(const GameManager& gm, double now) const {
    if (gm.WalkTime.empty()) return 0;
    const int step = gm.TEMP_SQ;
    if (step < 0 || static_cast<size_t>(step) >= gm.WalkTime.size()) return 0;
    return gm.WalkTime[static_cast<size_t>(step)] - (now - phaseStart_);
  }

  // Whether the runner may keep going with the blade where it is and where it heads.
  bool bladeClear(GameManager& gm) {
    GameObject* bladeRoot = gm.Cutter_Blade_Obj.get();
    auto* cutter = world_.findObjectOfType<Cutter_Detection_Check>();
    auto* player = world_.findObjectOfType<PlayerMovement>();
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

  void report(double now) {
    reported_ = true;
    auto* player = world_.findObjectOfType<PlayerMovement>();
    const bool won = player && player->is_Win;
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: RedLight level %d %s after %.1f s", level_ + 1,
                  won ? "won" : "lost", now - startTime_);
    out(line);
  }

  void dialogs(GameManager& gm, double now) {
    if (pressed_) return;
    GameObject* shown = nullptr;
    if (gm.LVL_Compl_Dialog && gm.LVL_Compl_Dialog->activeInHierarchy())
      shown = gm.LVL_Compl_Dialog.get();
    else if (gm.Lvl_Fail_Dialog && gm.Lvl_Fail_Dialog->activeInHierarchy())
      shown = gm.Lvl_Fail_Dialog.get();
    if (!shown) return;
    if (dialogSince_ < 0) dialogSince_ = now;
    if (now - dialogSince_ < kDialogPause) return;
    if (gm.RateUs_Dialog && gm.RateUs_Dialog->activeInHierarchy())
      gm.RateUs_Dialog->SetActive(false);
    pressed_ = true;
    if (Button* b = buttonCalling(shown, "Restart_BT"))
      b->press();
    else
      gm.Restart_BT();
  }

  void out(const std::string& line) {
    if (print)
      print(line);
    else
      std::printf("%s\n", line.c_str());
  }

  World& world_;
  int generation_ = -1;
  bool started_ = false, reported_ = false, pressed_ = false, lastRed_ = false;
  double startTime_ = 0, phaseStart_ = 0, dialogSince_ = -1;
  float lastBladeX_ = 0;
  int level_ = 0;
};

}  // namespace

void installRedLightAutoplay(World& w, AutoplayPrint print) {
  RedLightAutoplay* a = w.system<RedLightAutoplay>();
  if (!a) a = &w.addSystem<RedLightAutoplay>(w);
  if (print) a->print = std::move(print);
}

}  // namespace ft
