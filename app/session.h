// What the window loop and the headless loop share: the runtime built from the
// options, the seeded store, the first scene, and the run's figures.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "harness/runtime.h"
#include "harness/script.h"
#include "harness/watch.h"
#include "options.h"

namespace ft {

struct SessionSetup {
  bool desktop = false;                 // device sound, log to stderr as well
  std::function<void(World&)> install;  // extra systems (the window's services)
};

// Builds the runtime: store, settings, --pref values, --autoplay. Prints the reason
// and returns null when the store or the settings are refused.
std::unique_ptr<Runtime> startSession(const AppOptions& o, const std::string& assets,
                                      const SessionSetup& setup);
// Opens --scene or the first scene of the build list; false (reason printed) if refused.
bool openFirstScene(Runtime& rt, const AppOptions& o);
// Reads --script and --watch and checks them against every scene of the build; false
// (reason printed) when something is unknown.
bool loadScriptAndWatches(Runtime& rt, const AppOptions& o, Script& script,
                          std::vector<Watch>& watches);
double peakMemoryMiB();
// The autoplayers' summary line, on stdout.
void printAutoplaySummary(World& w);

}  // namespace ft
