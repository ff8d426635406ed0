// Cookie_Stage: how the two ends of a cookie round are shown. It only watches the round
// and changes nothing the round reads.
// - While carving: a broken piece takes Broken_Material, so that the pieces lying on the
//   tin below read apart from those still in the cookie.
// - The execution: once the failure object is on (the cookies have gone and the camera
//   glides out to the guard), the carving labels (Hide_On_End: the hint, the clock) go,
//   and with the shot (the execution's Shoot_sound starting) the screen flashes.
// - A win: the labels go too, the shape that was carved out rises from the cookie and
//   turns, and the Show_On_Win objects (confetti, a cheer) come on.
//
//   {"type": "Cookie_Stage", "Execution": {"ref": "execution", "component":
//    "Cookie_Fail_Kill_Player"}, "Hide_On_End": [{"ref": "hint"}, {"ref": "clockBack"}],
//    "Flash": {"ref": "flash", "component": "Image"}, "Show_On_Win": [{"ref": "confetti"}]}
//
// Rules: unset references are skipped; each end is staged once per scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class Cookie_Fail_Kill_Player;
class Cookie_Game_Manager;
class Image;
class TypeRegistry;

class Cookie_Stage : public Behaviour {
 public:
  Ref<Cookie_Fail_Kill_Player> Execution;
  std::string Broken_Material;  // empty: broken pieces keep their look
  std::vector<Ref<GameObject>> Hide_On_End;
  Ref<Image> Flash;
  float Flash_Alpha = 0.8f;
  float Flash_Seconds = 0.45f;
  std::vector<Ref<GameObject>> Show_On_Win;
  float Lift_Height = 0.3f;   // how far the carved shape rises, along its parent's up axis
  float Lift_Seconds = 0.8f;  // time of the rise
  float Spin_Speed = 120;     // degrees per second about the shape's up axis

  void Update() override;

  enum class Stage { Carving, Execution, Win };
  Stage stage() const { return stage_; }

 private:
  void markBroken(const Cookie_Game_Manager& gm);
  void endCarving();
  void flash();
  void present(float dt);

  Stage stage_ = Stage::Carving;
  uint64_t shotsBefore_ = 0;  // the shot sound's starts when the execution began
  double sinceShot_ = -1;     // seconds since the shot; negative before it
  double sinceWin_ = 0;
  Ref<GameObject> shape_;
  int marked_ = 0;  // broken pieces given Broken_Material so far
  Vec3 shapeFrom_;
};

void registerCookieStage(TypeRegistry& r);

}  // namespace ft
