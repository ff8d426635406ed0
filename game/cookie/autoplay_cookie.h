// The cookie autoplayer: a system that carves like a steady player. On the home screen
// it presses the start control; while the round runs it taps the shown cookie's
// outer pieces still in place one after another, each next to the last, at a human pace,
// with a pointer press on the piece's place on screen (as a mouse click or a touch).
// On a dialog it presses the button for the next round (or the retry). Each outcome is
// printed as one line: "autoplay: Cookie level 3 won after 11.2 s of 25 s" / "... lost ...".
//
// With --autoplay-mistakes P a round is careless with chance P: a few taps in it either
// taps the piece tagged "Cookie" or stops tapping and dawdles until the clock runs out.
// Pieces under a widget (the banner) are left alone: a press there reaches the widget.
//
//   installCookieAutoplay(world, {.mistakes = 0.1});
#pragma once

#include "round/round_autoplay.h"

namespace ft {

// Adds the autoplayer (once per world); a later call only reconfigures it.
void installCookieAutoplay(World& w, AutoplayConfig config);

}  // namespace ft
