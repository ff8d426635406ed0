// The built-in player of --autoplay: each mini-game's autoplayer, side by side. Each
// acts only while its own round manager is alive and prints one line per outcome; with
// mistakes it plays a wrong move with that chance where its game offers one. A
// full-screen ad is closed once its countdown is over.
#pragma once

#include "round/round_autoplay.h"

namespace ft {

void installAutoplay(World& w, const AutoplayConfig& config);

}  // namespace ft
