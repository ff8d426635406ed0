#include "tugwar/register_tugwar.h"

#include "tugwar/tap_slider_logic.h"
#include "tugwar/tug_war_people.h"
#include "tugwar/tugwar_game_manager.h"

namespace ft {

void registerTugWar(TypeRegistry& r) {
  registerTugWarGameManager(r);
  registerTapSliderLogic(r);
  registerTugWarPeople(r);
}

}  // namespace ft
