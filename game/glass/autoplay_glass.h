// The glass-bridge autoplayer: presses the start button, watches the safe-panel hint
// during the countdown as a person would (which panel of each row lights up), and then
// jumps row by row toward the panel that lit up, a moment after each landing. With
// mistakes P a round is careless with chance P and jumps once toward the other panel
// in one of its first rows, so losing rounds are played too. A row whose hint it missed gets the
// left panel.
//
//   installGlassAutoplay(world, {});            // prints "autoplay: Glass level N won ..."
#pragma once

#include "round/round_autoplay.h"

namespace ft {

// Adds the autoplayer (once per world); a later call only reconfigures it.
void installGlassAutoplay(World& w, AutoplayConfig config);

}  // namespace ft
