#include "cookie/register_cookie.h"

#include "cookie/cookie_game_manager.h"

namespace ft {

void registerCookie(TypeRegistry& r) {
  registerCookieGameManager(r);
}

}  // namespace ft
