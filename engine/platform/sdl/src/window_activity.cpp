/*
 * Folds window and app events into two flags, from which paused() follows, and reports only
 * changes of the result.
 */
#include "platform/sdl/window_activity.h"

#include <SDL2/SDL.h>

namespace ft {

bool WindowActivity::apply(const SDL_Event& e) {
  const bool before = paused();
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      minimised_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimised_ = false;
      break;
    default:
      break;
  }
  // Losing focus returns true; minimising after that returns false, as the game is paused already.
  // Restoring still returns false, and only regaining focus returns true.
  return paused() != before;
}

}  // namespace ft
