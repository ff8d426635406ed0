// The tug-of-war autoplayer: a system that plays the meter as a person watching it
// would. On the home screen it presses the start control; while the round runs it taps
// the tap button at a human rhythm (a few taps a second, faster when the meter lags
// behind the green zone, none while the meter sits above it); on a dialog it presses
// on. With mistakes it now and then loses the rhythm: it stops tapping for a while or
// taps at random, so the rope slips back and rounds are lost too.
//   "autoplay: TugWar level 2 won after 9.4 s"  /  "... lost after 20.0 s"
//
//   installTugWarAutoplay(world, {});   // prints to stdout
#pragma once

#include "round/round_autoplay.h"

namespace ft {

// Adds the autoplayer (once per world); a later call only reconfigures it.
void installTugWarAutoplay(World& w, AutoplayConfig config);

}  // namespace ft
