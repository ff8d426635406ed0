/*
 * Turns a blade contact into a death call on whatever was touched, and keeps no state of its own.
 */
#include "redlight/cutter_detection_check.h"

#include "core/game_object.h"
#include "core/reflect.h"
#include "redlight/bot_ai.h"
#include "redlight/player_movement.h"

namespace ft {

void Cutter_Detection_Check::OnTriggerEnter(const Contact& c) {
  if (!c.other) return;
  if (c.other->compareTag("Player")) {
    if (auto* p = c.other->getComponent<PlayerMovement>()) p->Cutter_Death();
  }
  if (c.other->compareTag("Opponent")) {
    // Repeated contacts end in BotAI::Cutter_Death, which returns early for a bot already dying.
    if (auto* b = c.other->getComponent<BotAI>()) b->Cutter_Death();
  }
}

void registerCutterDetectionCheck(TypeRegistry& r) {
  r.add<Cutter_Detection_Check>("Cutter_Detection_Check");
}

}  // namespace ft
