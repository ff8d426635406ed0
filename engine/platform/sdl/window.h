// SdlWindow: the player's window and its OpenGL context.
//
//   auto win = SdlWindow::open({.placement = loadWindowPlacement(file, &note)}, &error);
//   while (...) { renderer.draw(world, win->drawableWidth(), win->drawableHeight()); win->swap(); }
//
// Rules: asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0 (gles() tells which);
// high-DPI aware (drawable pixels may exceed window points: pixelScale()); resizable;
// vsync when the driver allows it. SDL's video subsystem is started here and shut down
// with the last window. Without a display SDL cannot open one: open() returns null and
// says why. SDL_VIDEODRIVER=offscreen gives a real GL context with no display at all.
// Multisampling (`samples` > 0) is asked for and quietly dropped when the driver has no
// such framebuffer (samples() tells what was granted). A saved position that lies on no
// display any more is replaced by the centre of the first one; a size larger than that
// display shrinks to fit (not for a hidden window: pictures keep their size).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/math.h"
#include "platform/sdl/window_placement.h"

struct SDL_Window;

namespace ft {

struct WindowOptions {
  std::string title = "Four Trials";
  WindowPlacement placement;  // size, position, fullscreen
  bool hidden = false;        // screenshots: nothing appears on screen
  bool vsync = true;
  int samples = 0;  // multisampled edges: samples per pixel, 0 for none
};

class SdlWindow {
 public:
  static std::unique_ptr<SdlWindow> open(const WindowOptions& o, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void swap();
  int drawableWidth() const;
  int drawableHeight() const;
  // Drawable pixels per window point (events come in points).
  Vec2 pixelScale() const;
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Size and position as they would open again: the windowed ones while fullscreen.
  WindowPlacement placement() const;
  // The window's icon from a PNG; false (and the reason) when the file cannot be read.
  bool setIcon(const std::filesystem::path& png, std::string* error);
  int samples() const { return samples_; }
  bool gles() const { return gles_; }
  bool vsync() const { return vsync_; }
  SDL_Window* handle() const { return window_; }
  // The video driver in use ("x11", "wayland", "offscreen", ...).
  static std::string driverName();

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false, vsync_ = false, fullscreen_ = false;
  int samples_ = 0;
  WindowPlacement windowed_;  // the windowed geometry from before going fullscreen
};

}  // namespace ft
