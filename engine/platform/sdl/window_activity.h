// WindowActivity: whether the game should run, from the window's events. The game pauses
// while its window is minimised or hidden, or has lost the keyboard focus, and runs again
// once the window is back and focused (Runtime::setPaused does the pausing).
//
//   WindowActivity activity;
//   for (SDL_Event e; SDL_PollEvent(&e);)
//     if (activity.apply(e)) runtime.setPaused(activity.paused());
//
// Rules: a window starts shown and focused. Minimised and focus are kept apart, so a
// window restored while another one has the focus stays paused until it gets it back.
// A phone's "entering the background" counts as minimised.
#pragma once

union SDL_Event;

namespace ft {

class WindowActivity {
 public:
  // True when the event changed paused().
  bool apply(const SDL_Event& e);
  bool paused() const { return minimised_ || !focused_; }

 private:
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace ft
