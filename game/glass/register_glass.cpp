/*
 * Passes one registry through the registration functions of the glass round's eleven behaviours,
 * so a single call makes the whole mini-game known to it.
 */
#include "glass/register_glass.h"

#include "glass/ai_jump_trigger.h"
#include "glass/ai_walking_jump.h"
#include "glass/bot_contoller.h"
#include "glass/break_glass.h"
#include "glass/bridge_camera.h"
#include "glass/bridge_player.h"
#include "glass/glass_breaker.h"
#include "glass/glass_game_manager.h"
#include "glass/glass_random_set.h"
#include "glass/glass_ui.h"
#include "glass/platform.h"

namespace ft {

void registerGlass(TypeRegistry& r) {
  // Found from ft directly, while the functions below need the glass:: qualifier.
  registerGlassGameManager(r);
  glass::registerUI(r);
  glass::registerGlassRandomSet(r);
  glass::registerPlatform(r);
  glass::registerBridgePlayer(r);
  glass::registerBreakGlass(r);
  glass::registerGlassBreaker(r);
  glass::registerAIWalkingJump(r);
  glass::registerAIJumpTrigger(r);
  glass::registerBotContoller(r);
  glass::registerBridgeCamera(r);
}

}  // namespace ft
