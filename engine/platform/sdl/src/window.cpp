#include "platform/sdl/window.h"

#include <SDL2/SDL.h>

namespace ft {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL cannot start its video");
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  struct Attempt {
    int profile, major, minor;
    bool es;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                              {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (!w->window_) return fail("SDL cannot open a window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = a.es;
      break;
    }
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) return fail("no OpenGL 3.3 core or ES 3.0 context");
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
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
  if (ww <= 0 || wh <= 0) return {1, 1};
  return {static_cast<float>(drawableWidth()) / static_cast<float>(ww),
          static_cast<float>(drawableHeight()) / static_cast<float>(wh)};
}

void SdlWindow::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string SdlWindow::driverName() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace ft
