/*
 * Passes one registry through the registration functions of the red-light behaviours, so a caller
 * needs a single call for the whole set. A new behaviour has to be added to this list as well as
 * written, or scene data cannot create it by its type name.
 */
#include "redlight/register_redlight.h"

#include "redlight/bot_ai.h"
#include "redlight/cutter_detection_check.h"
#include "redlight/finish_line_check.h"
#include "redlight/first_person_example.h"
#include "redlight/game_manager.h"
#include "redlight/laser_aim.h"
#include "redlight/outcome_stage.h"
#include "redlight/overcast.h"
#include "redlight/player_movement.h"
#include "redlight/rain_streaks.h"
#include "redlight/random_model.h"
#include "redlight/song_bar.h"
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
  registerOutcomeStage(r);
  registerLaserAim(r);
  registerSongBar(r);
  registerRainStreaks(r);
  registerOvercast(r);
}

}  // namespace ft
