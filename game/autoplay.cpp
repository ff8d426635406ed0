#include "autoplay.h"

#include "cookie/autoplay_cookie.h"
#include "core/world.h"
#include "glass/autoplay_glass.h"
#include "platform/platform.h"
#include "platform/simulated_ad_network.h"
#include "redlight/autoplay_redlight.h"
#include "tugwar/autoplay_tugwar.h"

namespace ft {

namespace {

// A full-screen ad of the simulated network waits for its close control; the autoplayer
// presses it once the countdown is over, as a player would, so later ads can show.
class AdCloser : public System {
 public:
  void update(float) override {
    Platform* p = Platform::current();
    SimulatedAdNetwork* ads = p ? p->simulatedAds() : nullptr;
    if (!ads) return;
    if (auto shown = ads->showing(); shown && shown->remaining <= 0) ads->closeAd();
  }
};

}  // namespace

void installAutoplay(World& w, const AutoplayConfig& config) {
  installRedLightAutoplay(w, config);
  installGlassAutoplay(w, config);
  installTugWarAutoplay(w, config);
  installCookieAutoplay(w, config);
  if (!w.system<AdCloser>()) w.addSystem<AdCloser>();
}

}  // namespace ft
