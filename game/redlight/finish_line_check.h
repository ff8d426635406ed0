// Finish_LineCheck: the finish-line trigger. The first entry of the runner tagged
// "Player" runs its win (PlayerMovement::P_Dance_LVL_Comp); later entries and every
// other collider (bots crossing the line) change nothing.
#pragma once

#include "core/component.h"

namespace ft {

class TypeRegistry;

class Finish_LineCheck : public Behaviour {
 public:
  void OnTriggerEnter(const Contact& c) override;
  bool completed() const { return Comp; }

 private:
  bool Comp = false;

  friend void registerFinishLineCheck(TypeRegistry& r);
};

void registerFinishLineCheck(TypeRegistry& r);

}  // namespace ft
