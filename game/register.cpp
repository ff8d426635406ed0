/*
 * Gathers the registration calls of the shell, the ads, the shared round dialog, the mini-games
 * and the decor behind one function. They all fill the same registry, so it has to run before a
 * scene using these types is loaded.
 */
#include "register.h"

#include "ads/ads_manager.h"
#include "cookie/register_cookie.h"
#include "core/reflect.h"
#include "decor/register_decor.h"
#include "glass/register_glass.h"
#include "redlight/register_redlight.h"
#include "round/fail_reason.h"
#include "shell/loading_fill.h"
#include "shell/rate_us_share.h"
#include "shell/sound_manager.h"
#include "tugwar/register_tugwar.h"

namespace ft {

void registerGameTypes(TypeRegistry& r) {
  registerLoadingFill(r);
  registerSoundManager(r);  // with its settings toggle
  registerRateUsShare(r);
  registerAds(r);
  registerFailReason(r);
  registerRedLight(r);
  registerGlass(r);
  registerCookie(r);
  registerTugWar(r);
  registerDecor(r);
}

}  // namespace ft
