/*
 * Calls the register functions of the cookie behaviours in turn on the one registry it is given,
 * and holds no type names or fields itself.
 */
#include "cookie/register_cookie.h"

#include "cookie/cookie_break.h"
#include "cookie/cookie_fail_kill_player.h"
#include "cookie/cookie_game_manager.h"
#include "cookie/cookie_stage.h"
#include "cookie/count_child_object.h"
#include "cookie/destroy_after.h"

namespace ft {

void registerCookie(TypeRegistry& r) {
  registerCookieGameManager(r);
  registerCookieBreak(r);
  registerCountChildObject(r);
  registerCookieFailKillPlayer(r);
  registerCookieStage(r);
  registerDestroyAfter(r);
}

}  // namespace ft
