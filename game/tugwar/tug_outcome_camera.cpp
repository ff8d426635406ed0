/*
 * Polls the round manager's outcome flags each frame and, once either is set, eases the camera's
 * local pose toward a fixed one.
 */
#include "tugwar/tug_outcome_camera.h"

#include "core/reflect.h"
#include "core/transform.h"
#include "core/world.h"
#include "tugwar/tugwar_game_manager.h"

namespace ft {

void Tug_Outcome_Camera::Update() {
  const TugWar_GameManager* gm = TugWar_GameManager::instance.get();
  if (!gm || !(gm->IS_WIN || gm->IS_LOOSE)) return;
  Transform& t = transform();
  // At 60 frames a second k is 1.5 / 60 = 0.025 of the remaining way; the clamp makes a very long
  // frame land on the pose.
  const float k = clamp01(Ease * Time::deltaTime());
  t.setLocalPosition(lerp(t.localPosition(), Outcome_Position, k));
  t.setLocalRotation(slerp(t.localRotation(), Quat::euler(Outcome_Angles), k));
}

void registerTugOutcomeCamera(TypeRegistry& r) {
  using C = Tug_Outcome_Camera;
  r.add<C>("Tug_Outcome_Camera")
      .field("Outcome_Position", &C::Outcome_Position)
      .field("Outcome_Angles", &C::Outcome_Angles)
      .field("Ease", &C::Ease);
}

}  // namespace ft
