// Tug_Outcome_Camera: once the tug of war is decided the camera rises and leans over the
// gap, so that the losing team is seen going over the edge and down into the pit. It
// only watches the round manager's IS_WIN / IS_LOOSE and changes nothing the round reads.
//
//   Main Camera: {"type": "Tug_Outcome_Camera", "Outcome_Position": [13, 7, 0],
//                 "Outcome_Angles": [34, -90, 0]}
//
// Rules: the pose is in the camera's parent's space; the camera eases toward it, covering
// Ease of the remaining way per second, and never overshoots.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

class TypeRegistry;

class Tug_Outcome_Camera : public Behaviour {
 public:
  Vec3 Outcome_Position{13, 7, 0};
  Vec3 Outcome_Angles{34, -90, 0};
  float Ease = 1.5f;

  void Update() override;
};

void registerTugOutcomeCamera(TypeRegistry& r);

}  // namespace ft
