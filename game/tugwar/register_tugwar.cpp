/*
 * Registers the five behaviours of the tug of war, each through its own module's function, so that
 * scene data can name them.
 */
#include "tugwar/register_tugwar.h"

#include "tugwar/tap_slider_logic.h"
#include "tugwar/tug_outcome_camera.h"
#include "tugwar/tug_pull_sound.h"
#include "tugwar/tug_war_people.h"
#include "tugwar/tugwar_game_manager.h"

namespace ft {

void registerTugWar(TypeRegistry& r) {
  registerTugWarGameManager(r);
  registerTapSliderLogic(r);
  registerTugWarPeople(r);
  registerTugOutcomeCamera(r);
  registerTugPullSound(r);
}

}  // namespace ft
