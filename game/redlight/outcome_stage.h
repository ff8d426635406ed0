// Outcome_Stage: how the player's death and win are shown, on the follow camera. When
// the runner is shot the camera pulls back and up over the body, the screen flashes
// with the shot and a blood pool spreads under the body when it lands; at the win the
// camera comes down to frame the runner (turned to face it) with the doll behind, and
// the celebration objects come on. Either way the labels on screen step aside.
//
//   Main Camera: {"type": "Outcome_Stage", "Player": {"ref": "player", "component":
//   "PlayerMovement"},
//                 "Flash": {"ref": "flash", "component": "Image"}, "Blood_Pool": {"ref": "pool"},
//                 "Show_On_Win": [{"ref": "confetti"}], "Step_Aside": [{"ref": "redUi",
//                 "component": "UIRect"}]}
//
// Rules: it only watches the runner's own state (isDying, is_Win) and changes nothing
// the round reads. The camera eases from its scene pose to the death or win pose, in
// its parent's space; the flash comes with the shot (0.3 s after the death rule) and the
// pool with the fall (0.6 s). Unset references are skipped.
#pragma once

#include <vector>

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class Image;
class PlayerMovement;
class TypeRegistry;
class UIRect;

class Outcome_Stage : public Behaviour {
 public:
  Ref<PlayerMovement> Player;
  Vec3 Death_Position{0, 11, -10};
  Vec3 Death_Angles{45, 0, 0};
  Vec3 Win_Position{0, 2.2f, -7.5f};
  Vec3 Win_Angles{-4, 0, 0};
  float Ease = 2.5f;  // share of the way to the pose covered per second
  Ref<Image> Flash;
  float Flash_Alpha = 0.75f;
  float Flash_Seconds = 0.5f;
  Ref<GameObject> Blood_Pool;
  float Pool_Grow_Seconds = 1.6f;
  std::vector<Ref<GameObject>> Show_On_Win;
  std::vector<Ref<UIRect>> Step_Aside;
  Vec2 Step_Offset{430, 0};

  void Start() override;
  void Update() override;

  enum class Stage { Follow, Death, Win };
  Stage stage() const { return stage_; }

 private:
  void poseToward(Vec3 pos, Vec3 angles, float dt);
  void stepAside(float t);

  Stage stage_ = Stage::Follow;
  double since_ = 0;  // seconds since the stage began
  Vec3 poolScale_ = Vec3::one();
  std::vector<Vec2> stepFrom_;
};

void registerOutcomeStage(TypeRegistry& r);

}  // namespace ft
