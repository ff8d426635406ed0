// Where the platform's overlays sit on screen, shared by the renderer (drawing) and the
// window loop (pointer presses), so the two always agree. No GL here.
//
//   if (consumeOverlayPress(platform, {x, y}, screen)) return;   // an ad took the press
//
// Rules:
// - A full-screen ad covers the whole screen: a press on its close control closes it
//   (SimulatedAdNetwork::closeAd), anywhere else is a click on the ad (clickAd). Either
//   way nothing behind it sees the press.
// - A visible, loaded banner is a strip along the top or bottom edge; a press on it is a
//   banner click and is consumed.
// - Sizes follow the screen height (reference 720 px), as the game's own UI does.
#pragma once

#include <string>

#include "core/math.h"
#include "platform/ad_network.h"
#include "ui/rect.h"

namespace ft {

class Platform;

struct FullScreenAdLayout {
  ScreenRect screen;  // the backdrop
  ScreenRect panel;   // the ad's card
  ScreenRect close;   // the close control (top right of the card)
};

float overlayScale(Vec2 screen);
FullScreenAdLayout fullScreenAdLayout(Vec2 screen);
ScreenRect bannerRect(Vec2 screen, BannerPosition position);
// The notice toast, above a bottom banner when one shows.
ScreenRect toastRect(Vec2 screen, float textWidthPx, bool bottomBannerShown);

// Handles a pointer press on the simulated network's overlays; true when consumed.
bool consumeOverlayPress(Platform& platform, Vec2 pos, Vec2 screen);

}  // namespace ft
