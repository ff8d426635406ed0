// The platform's own screen: the simulated network's banners and full-screen ad and the
// notice toast, as widgets on one canvas the Platform builds (the first time something
// shows) and keeps in step with the network at the end of every frame. The UI system
// lays them out, hit-tests and lists them for drawing like any other widget.
//
//   GameObject* close = world.findAny(overlay::kAdClose);       // tests press it
//   ScreenRect r = layoutOf(*close).rect;
//
// Rules:
// - The canvas draws above every game canvas (kSortOrder) and survives scene loads.
// - While a full-screen ad shows the canvas is modal: no press, pointer move or key of
//   the device reaches the game behind it. A press on the close control closes the ad at
//   any time, anywhere else on it is a click on the ad. Once its countdown is over, the
//   back key, Space and Enter close it as the close control does.
// - A visible, loaded banner is a strip along the top or bottom edge; a press on it is a
//   banner click.
// - Sizes are reference pixels of a 1280x720 canvas scaled by the screen height, as the
//   game's own UI; the notice hugs its text (UiSystem::textWidth) and sits above a bottom
//   banner when one shows.
#pragma once

namespace ft::overlay {

inline constexpr int kSortOrder = 32000;
inline constexpr const char* kCanvas = "PlatformOverlay";
inline constexpr const char* kAd = "PlatformAd";  // the full-screen ad's backdrop
inline constexpr const char* kAdPanel = "PlatformAdPanel";
inline constexpr const char* kAdClose = "PlatformAdClose";
inline constexpr const char* kNotice = "PlatformNotice";
inline constexpr const char* kBannerPrefix = "PlatformBanner ";  // + the ad unit id

}  // namespace ft::overlay
