// The windowed run of the app: the same Runtime as the headless run, drawn by the
// renderer in an SDL window, with sound, keyboard, mouse, touch and game controllers.
#pragma once

#include <string>

#include "options.h"

namespace ft {
// Returns the process exit code. Without a display (and without --screenshot, which
// falls back to SDL's offscreen driver) it prints one line naming --headless --autoplay.
int runDesktop(const AppOptions& o, const std::string& assets);
}  // namespace ft
