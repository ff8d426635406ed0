#include "register.h"

#include "ads/ads_manager.h"
#include "core/reflect.h"
#include "redlight/register_redlight.h"
#include "round/round_manager.h"
#include "shell/loading_fill.h"
#include "shell/rate_us_share.h"
#include "shell/sound_manager.h"

namespace ft {

void registerGameTypes(TypeRegistry& r) {
  registerLoadingFill(r);
  registerSoundManager(r);  // with its settings toggle
  registerRateUsShare(r);
  registerRoundManagers(r);
  registerAds(r);
  registerRedLight(r);
}

}  // namespace ft
