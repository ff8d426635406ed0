/*
 * Adds the UI system to a world once and hands it the widgets that already exist, since their
 * Awake may have run before there was a system to track them.
 */
#include "core/world.h"
#include "ui/ui.h"

namespace ft {

UiSystem& installUi(World& w) {
  if (UiSystem* s = w.system<UiSystem>()) return *s;
  UiSystem& s = w.addSystem<UiSystem>(w);
  for (GameObject* o : w.objects()) {
    for (Canvas* c : o->getComponents<Canvas>()) s.track(*c);
    for (Joystick* j : o->getComponents<Joystick>()) s.track(*j);
    for (TextMesh* t : o->getComponents<TextMesh>()) s.track(*t);
  }
  return s;
}

}  // namespace ft
