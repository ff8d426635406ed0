#include "tugwar/register_tugwar.h"

#include "tugwar/tugwar_game_manager.h"

namespace ft {

void registerTugWar(TypeRegistry& r) {
  registerTugWarGameManager(r);
}

}  // namespace ft
