// Which window events pause the game and which bring it back. SDL events are made by
// hand (no window).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/window_activity.h"

namespace ft::test {
namespace {

// Feeds hand-built SDL events to a WindowActivity and checks, after each one, its paused state and
// whether apply reported a change. Each case is a short event sequence run on a new
// WindowActivity, so no state carries over from one case to the next. The cases cover minimising,
// focus, hiding and app background events, and end with events that must leave the game running.
SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

SDL_Event appEvent(SDL_EventType t) {
  SDL_Event e{};
  e.type = t;
  return e;
}

TEST(WindowActivity, MinimisedOrUnfocusedPausesUntilBothAreBack) {
  const SDL_Event minimised = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  const SDL_Event restored = windowEvent(SDL_WINDOWEVENT_RESTORED);
  const SDL_Event maximised = windowEvent(SDL_WINDOWEVENT_MAXIMIZED);
  const SDL_Event hidden = windowEvent(SDL_WINDOWEVENT_HIDDEN);
  const SDL_Event shown = windowEvent(SDL_WINDOWEVENT_SHOWN);
  const SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  const SDL_Event gained = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  const SDL_Event moved = windowEvent(SDL_WINDOWEVENT_MOVED);
  const SDL_Event background = appEvent(SDL_APP_WILLENTERBACKGROUND);
  const SDL_Event foreground = appEvent(SDL_APP_DIDENTERFOREGROUND);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;

  struct Step {
    // Points at one of the locals above, which outlive the table, so one event can stand in
    // several cases without being copied.
    const SDL_Event* event;
    bool paused;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"minimise and restore (the focus goes and comes with it)",
       {{&minimised, true}, {&lost, true}, {&restored, true}, {&gained, false}}},
      {"another window takes the focus", {{&lost, true}, {&gained, false}}},
      {"restored while another window keeps the focus",
       {{&minimised, true}, {&lost, true}, {&restored, true}}},
      {"focus back while still minimised",
       {{&minimised, true}, {&gained, true}, {&restored, false}}},
      {"maximised from the task bar", {{&minimised, true}, {&maximised, false}}},
      {"hidden and shown", {{&hidden, true}, {&shown, false}}},
      {"a phone's background", {{&background, true}, {&foreground, false}}},
      {"events that say nothing of it", {{&moved, false}, {&key, false}, {&gained, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowActivity a;
    EXPECT_FALSE(a.paused()) << "a window starts running";
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // Taken before apply so that the expected return value follows from the transition. In the
      // first case the minimise goes from running to paused and must return true, while the focus
      // loss after it stays paused and must return false.
      const bool before = a.paused();
      const bool changed = a.apply(*c.steps[i].event);
      EXPECT_EQ(a.paused(), c.steps[i].paused) << "step " << i;
      EXPECT_EQ(changed, before != a.paused()) << "step " << i << ": apply tells a change";
    }
  }
}

}  // namespace
}  // namespace ft::test
