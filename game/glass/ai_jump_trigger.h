// AI_Jump_Trigger: a jump volume on the scripted bots' path. A bot entering it gets
// one of the two landing spots (a fair draw; the other when the drawn one is unset or
// gone) and an upward push of the volume's up axis x 150 x the physics step.
//
//   volume: a trigger BoxCollider, AI_Jump_Trigger with Target1 / Target2 = spots on
//   the next row's panels (children of the panels, so a broken panel's spot is gone).
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {
class TypeRegistry;
}

namespace ft::glass {

class AI_Jump_Trigger : public Behaviour {
 public:
  Ref<GameObject> Target1;
  Ref<GameObject> Target2;

  void OnTriggerEnter(const Contact& c) override;
};

void registerAIJumpTrigger(TypeRegistry& r);

}  // namespace ft::glass
