/*
 * Opens the window with its GL context and keeps track of its windowed geometry. open fits the
 * wanted placement to the displays, tries GL setups in turn until one yields both window and
 * context, then reads back what the driver granted. windowed_ is the geometry to return to:
 * placement reads the live window only while it is not fullscreen, so toggleFullscreen has to
 * store it before flipping fullscreen_.
 */
#include "platform/sdl/window.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <vector>

namespace ft {

namespace {

// The placement made to fit the displays there are now: a window whose top strip lies on
// no display (a monitor unplugged since) is centred on the first one, and no window is
// larger than the display it opens on.
WindowPlacement fitToDisplays(WindowPlacement p) {
  const int n = SDL_GetNumVideoDisplays();
  int display = 0;
  bool onSome = false;
  if (p.x && p.y) {
    // The title strip must be reachable to move the window: its first 48 points.
    SDL_Rect strip{*p.x, *p.y, p.width, 48};
    // A display counts when at least 64 points of the strip's width lie on it. On a lone 1920 wide
    // display a window at x 1800 shows 120 and stays; one at 1870 shows 50 and is centred.
    for (int i = 0; i < n && !onSome; ++i) {
      SDL_Rect b, hit;
      if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_IntersectRect(&strip, &b, &hit) && hit.w >= 64) {
        onSome = true;
        display = i;
      }
    }
    if (!onSome) p.x = p.y = std::nullopt;
  }
  SDL_Rect usable;
  // Usable bounds leave out taskbars and docks: with 1920 by 1040 usable, a 2560 by 1440 window
  // becomes 1920 by 1040. If SDL cannot tell, the size stays.
  if (n > 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    p.width = std::min(p.width, usable.w);
    p.height = std::min(p.height, usable.h);
  }
  return p;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Controllers are optional: when both cannot start, video alone is tried, and only its failure
  // ends the opening.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL cannot start its video");
  }
  // Made only after video has started, because the destructor quits the subsystems; each failing
  // return below cleans up through it.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // A hidden window (pictures) keeps its size whatever the screen: it is never seen.
  const WindowPlacement place = o.hidden ? o.placement : fitToDisplays(o.placement);
  const int x = place.x ? *place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = place.y ? *place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  struct Attempt {
    int profile, major, minor;
    bool es;
    int samples;
  };
  // Multisampled first when asked for: a driver without such a framebuffer refuses the
  // window or the context, and the game opens without.
  std::vector<Attempt> attempts;
  // With 4 samples the order is core 3.3 with 4, ES 3.0 with 4, core with 0, ES with 0:
  // multisampled ES comes before plain core.
  for (int samples : o.samples > 0 ? std::vector<int>{o.samples, 0} : std::vector<int>{0}) {
    attempts.push_back({SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, samples});
    attempts.push_back({SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, samples});
  }
  for (const Attempt& a : attempts) {
    // These attributes are global to SDL and are read when the window is created, so they are set
    // first and each attempt needs a new window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    w->window_ = SDL_CreateWindow(o.title.c_str(), x, y, place.width, place.height, flags);
    if (!w->window_) {
      // Without multisampling a refused window ends the opening at once; a refused context goes on
      // to the next attempt.
      if (a.samples > 0) continue;
      return fail("SDL cannot open a window");
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = a.es;
      break;
    }
    SDL_DestroyWindow(w->window_);
    // Cleared so that the destructor does not destroy the same window again if every attempt
    // fails.
    w->window_ = nullptr;
  }
  if (!w->context_) return fail("no OpenGL 3.3 core or ES 3.0 context");
  SDL_GL_MakeCurrent(w->window_, w->context_);
  int buffers = 0, samples = 0;
  // The driver may grant something other than what was asked, so the current context is queried.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  w->samples_ = buffers > 0 ? samples : 0;
  w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  w->windowed_ = place;
  w->windowed_.fullscreen = false;
  // The window is created windowed and switched afterwards, so toggleFullscreen can store a real
  // geometry to come back to.
  if (place.fullscreen && !o.hidden) w->toggleFullscreen();
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void SdlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

Vec2 SdlWindow::pixelScale() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // A window without size would divide by zero. Otherwise 2560 drawable pixels over 1280 points
  // give 2.
  if (ww <= 0 || wh <= 0) return {1, 1};
  return {static_cast<float>(drawableWidth()) / static_cast<float>(ww),
          static_cast<float>(drawableHeight()) / static_cast<float>(wh)};
}

WindowPlacement SdlWindow::placement() const {
  WindowPlacement p = windowed_;
  if (!fullscreen_) {
    int x = 0, y = 0;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    SDL_GetWindowPosition(window_, &x, &y);
    p.x = x;
    p.y = y;
  }
  // Kept within the limits that loadWindowPlacement enforces, so a saved size can be read back: a
  // window 200 wide is reported as 320.
  p.width = std::clamp(p.width, WindowPlacement::kMinSide, WindowPlacement::kMaxSide);
  p.height = std::clamp(p.height, WindowPlacement::kMinSide, WindowPlacement::kMaxSide);
  p.fullscreen = fullscreen_;
  return p;
}

void SdlWindow::toggleFullscreen() {
  if (!fullscreen_) {
    // What to come back to, and what the next run opens at when it leaves fullscreen.
    windowed_ = placement();
  }
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::setIcon(const std::filesystem::path& png, std::string* error) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  if (!px) {
    if (error)
      *error = "cannot read the window icon " + png.string() + ": " + stbi_failure_reason();
    return false;
  }
  // Four channels were requested from stb_image, so a row is w * 4 bytes whatever the PNG holds.
  // The surface borrows px without copying it, so the pixels must outlive the surface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    SDL_SetWindowIcon(window_, s);  // SDL keeps its own copy
    SDL_FreeSurface(s);
  }
  stbi_image_free(px);
  if (!s && error) *error = std::string("cannot make the window icon: ") + SDL_GetError();
  return s != nullptr;
}

std::string SdlWindow::driverName() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace ft
