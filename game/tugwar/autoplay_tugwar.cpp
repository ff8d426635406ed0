#include "tugwar/autoplay_tugwar.h"

#include "core/world.h"
#include "tugwar/tap_slider_logic.h"
#include "tugwar/tugwar_game_manager.h"
#include "ui/button.h"
#include "ui/slider.h"

namespace ft {

namespace {

// Seconds between taps of a steady thumb, and of one hurrying to catch up.
constexpr double kCalmGap = 0.17, kHurriedGap = 0.11;
// How far (meter units) the eye misjudges the meter against the zone.
constexpr float kEyeError = 1.5f;
// A lapse: how often one may start (seconds), and how long it lasts.
constexpr double kLapseEvery = 1.0, kLapseMin = 1.2, kLapseMax = 2.8;

class TugWarAutoplay : public RoundAutoplay {
 public:
  TugWarAutoplay(World& w, AutoplayConfig c) : RoundAutoplay(w, std::move(c), "TugWar") {}

 protected:
  RoundManager* manager() override { return TugWar_GameManager::instance.get(); }
  const char* startOperation() const override { return "BT_TAP_TO_Start"; }

  void onSceneBegin(RoundManager& /*m*/) override {
    nextTap_ = lapseUntil_ = nextLapseCheck_ = 0;
    randomTaps_ = false;
  }

  void play(RoundManager& m) override {
    auto* slider = world().findObjectOfType<Tap_Slider_Logic>();
    if (!slider || !slider->Tap_To_Move || !slider->Green_Target) return;
    const double t = now();
    if (t >= nextLapseCheck_) {
      nextLapseCheck_ = t + kLapseEvery;
      if (t >= lapseUntil_ && mistake()) {
        lapseUntil_ = t + jitter(kLapseMin, kLapseMax);
        randomTaps_ = jitter(0, 1) < 0.5;  // out of rhythm, or not tapping at all
      }
    }
    if (t < nextTap_) return;
    const bool lapsing = t < lapseUntil_;
    bool tapNow;
    double gap;
    if (lapsing) {
      tapNow = randomTaps_ && jitter(0, 1) < 0.5;
      gap = jitter(0.05, 0.45);
    } else {
      // Aim a little above the zone's middle: the meter sinks between taps.
      const float meter =
          slider->Tap_To_Move->value() + static_cast<float>(jitter(-1, 1)) * kEyeError;
      const float target = slider->Green_Target->value() + 1.5f;
      tapNow = meter < target;
      gap = meter < target - 5 ? kHurriedGap : kCalmGap;
      gap *= jitter(0.85, 1.2);
    }
    if (!tapNow) {
      nextTap_ = t + (lapsing ? gap : 0.03);  // a steady player looks again shortly
      return;
    }
    nextTap_ = t + gap;
    if (Button* b = buttonCalling(m.Gameplay_Pannel.get(), "BT_TAP_TAP_Slider"))
      b->press();
    else
      slider->BT_TAP_TAP_Slider();
  }

 private:
  // The thumb's own unevenness, apart from the mistake draws.
  double jitter(double lo, double hi) { return lo + (hi - lo) * rhythm_.value(); }

  RandomSource rhythm_{7};
  double nextTap_ = 0, lapseUntil_ = 0, nextLapseCheck_ = 0;
  bool randomTaps_ = false;
};

}  // namespace

void installTugWarAutoplay(World& w, AutoplayConfig config) {
  installRoundAutoplay<TugWarAutoplay>(w, std::move(config));
}

}  // namespace ft
