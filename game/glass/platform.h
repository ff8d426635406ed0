// Platform: the kind of a bridge panel, fragile or sturdy, and the obstacle a panel
// lets go when it breaks. The row layout (Glass_Random_Set) writes the kind at scene
// start; the navigation bots read it.
//
//   if (p->type == PlatformType::Fragile) ...   // this panel gives way
//
// Rules: a panel that is sturdy on its first frame forgets its Obstacle, so it
// releases none if it ever breaks.
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {
class TypeRegistry;
}

namespace ft::glass {

enum class PlatformType { Fragile = 0, Sturdy = 1 };

class Platform : public Behaviour {
 public:
  PlatformType type = PlatformType::Fragile;
  Ref<GameObject> Obstacle;

  void Start() override;
};

void registerPlatform(TypeRegistry& r);

}  // namespace ft::glass
