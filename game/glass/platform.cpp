/*
 * Keeps the panel's obstacle rule and its scene fields together.
 */
#include "glass/platform.h"

#include "core/reflect.h"

namespace ft::glass {

void Platform::Start() {
  if (type == PlatformType::Sturdy) Obstacle = nullptr;
}

void registerPlatform(TypeRegistry& r) {
  r.add<Platform>("Platform")
      .property<int>(
          "type", [](const Platform& p) { return static_cast<int>(p.type); },
          [](Platform& p, int v) {
            // Loads a value other than 1, such as 2, as Fragile, so no undeclared kind is stored.
            p.type = v == 1 ? PlatformType::Sturdy : PlatformType::Fragile;
          })
      .field("Obstacle", &Platform::Obstacle);
}

}  // namespace ft::glass
