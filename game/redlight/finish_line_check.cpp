/*
 * Latches the runner's first crossing in Comp and passes it on as the win.
 */
#include "redlight/finish_line_check.h"

#include "core/game_object.h"
#include "core/reflect.h"
#include "redlight/player_movement.h"

namespace ft {

void Finish_LineCheck::OnTriggerEnter(const Contact& c) {
  if (Comp || !c.other || !c.other->compareTag("Player")) return;
  PlayerMovement* p = c.other->getComponent<PlayerMovement>();
  if (!p) return;
  // Set only once the component is found: a tagged object without PlayerMovement does not use up
  // the win.
  Comp = true;
  p->P_Dance_LVL_Comp();
}

void registerFinishLineCheck(TypeRegistry& r) {
  r.add<Finish_LineCheck>("Finish_LineCheck").field("Comp", &Finish_LineCheck::Comp);
}

}  // namespace ft
