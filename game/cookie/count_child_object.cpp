/*
 * Overwrites the manager's Break_Target with the child count taken at enabling; children added or
 * removed later do not change it.
 */
#include "cookie/count_child_object.h"

#include "cookie/cookie_game_manager.h"
#include "core/reflect.h"
#include "core/transform.h"

namespace ft {

void Count_Child_Object::OnEnable() {
  if (Cookie_Game_Manager* gm = Cookie_Game_Manager::instance.get())
    gm->Break_Target = static_cast<int>(transform().childCount());
}

void registerCountChildObject(TypeRegistry& r) {
  r.add<Count_Child_Object>("Count_Child_Object");
}

}  // namespace ft
