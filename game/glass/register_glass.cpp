#include "glass/register_glass.h"

#include "glass/glass_game_manager.h"

namespace ft {

void registerGlass(TypeRegistry& r) {
  registerGlassGameManager(r);
}

}  // namespace ft
