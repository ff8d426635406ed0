#include "redlight/register_redlight.h"

#include "redlight/bot_ai.h"
#include "redlight/cutter_detection_check.h"
#include "redlight/finish_line_check.h"
#include "redlight/first_person_example.h"
#include "redlight/game_manager.h"
#include "redlight/player_movement.h"
#include "redlight/random_model.h"
#include "redlight/texture_change.h"

namespace ft {

void registerRedLight(TypeRegistry& r) {
  registerGameManager(r);
  registerPlayerMovement(r);
  registerFirstPersonExample(r);
  registerFinishLineCheck(r);
  registerBotAI(r);
  registerCutterDetectionCheck(r);
  registerRandomModel(r);
  registerTextureChange(r);
}

}  // namespace ft
