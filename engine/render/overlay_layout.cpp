/*
 * Works out overlay rectangles in screen pixels, with y running down from the top, and routes
 * presses by them. Each layout function takes one scale from the screen height and multiplies its
 * 720-pixel sizes by it, keeping no state. consumeOverlayPress computes the rectangles again at
 * press time, so it must get the same screen size the drawing used.
 */
#include "render/overlay_layout.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/simulated_ad_network.h"

namespace ft {

float overlayScale(Vec2 screen) {
  return screen.y > 0 ? screen.y / 720.0f : 1.0f;
}

FullScreenAdLayout fullScreenAdLayout(Vec2 screen) {
  const float s = overlayScale(screen);
  FullScreenAdLayout l;
  l.screen = {0, 0, screen.x, screen.y};
  float w = std::min(screen.x - 40 * s, 900 * s), h = std::min(screen.y - 60 * s, 560 * s);
  l.panel = {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
  float c = 56 * s;
  l.close = {l.panel.x + l.panel.w - c - 12 * s, l.panel.y + 12 * s, c, c};
  return l;
}

ScreenRect bannerRect(Vec2 screen, BannerPosition position) {
  const float s = overlayScale(screen);
  float w = std::min(screen.x, 728 * s), h = 64 * s;
  float y = position == BannerPosition::TopCenter ? 0 : screen.y - h;
  return {(screen.x - w) * 0.5f, y, w, h};
}

ScreenRect toastRect(Vec2 screen, float textWidthPx, bool bottomBannerShown) {
  const float s = overlayScale(screen);
  float w = textWidthPx + 56 * s, h = 54 * s;
  // At 720 px tall the toast ends at 720 - 64 - 36 = 620 above a bottom banner and at 684 without
  // one. The 64 must match bannerRect's height.
  float bottom = screen.y - (bottomBannerShown ? 64 * s : 0) - 36 * s;
  return {(screen.x - w) * 0.5f, bottom - h, w, h};
}

bool consumeOverlayPress(Platform& platform, Vec2 pos, Vec2 screen) {
  SimulatedAdNetwork* ads = platform.simulatedAds();
  if (!ads) return false;
  if (ads->showing()) {
    if (fullScreenAdLayout(screen).close.contains(pos))
      ads->closeAd();
    else
      ads->clickAd();
    return true;
  }
  for (const auto& b : ads->banners())
    if (b.visible && b.loaded && bannerRect(screen, b.position).contains(pos)) {
      ads->clickBanner(b.adUnitId);
      return true;
    }
  return false;
}

}  // namespace ft
