// The headless run of the app: scenes without a window, with scripts, traces,
// watches and stats.
#pragma once

#include "options.h"

namespace ft {
int runHeadless(const AppOptions& o, const std::string& assets);
}
