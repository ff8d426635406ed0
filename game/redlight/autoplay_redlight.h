// The red-light autoplayer: a system that plays the run like a careful player. On the
// home screen it presses the start control; while the light is green it holds the
// stick forward and lets go shortly before the walk phase ends; it waits for the
// cutter blade to pass before crossing its lane; on a dialog it presses the button for
// the next round (or the retry). Each outcome is printed as one line:
//   "autoplay: RedLight level 3 won after 11.2 s of 45 s"  /  "... lost after 7.9 s of 45 s"
//
//   installRedLightAutoplay(world, {});                       // prints to stdout
//   installRedLightAutoplay(world, {.print = [&](const std::string& l) { lines.push_back(l); }});
//
// It acts only while a GameManager is alive, so it can sit beside the other games'
// autoplayers for a whole session.
#pragma once

#include "round/round_autoplay.h"

namespace ft {

// Adds the autoplayer (once per world); a later call only reconfigures it.
void installRedLightAutoplay(World& w, AutoplayConfig config);

}  // namespace ft
