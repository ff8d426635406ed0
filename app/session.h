// What the window loop and the headless loop share: the runtime built from the
// options, the seeded store, the first scene, and the run's figures.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "harness/runtime.h"
#include "harness/script.h"
#include "harness/scripted_run.h"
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
// A --scene other than the first is opened after the first one's objects were made, so
// the persistent services it holds (sound, ads) are there as after a normal start.
bool openFirstScene(Runtime& rt, const AppOptions& o);
// Reads --script and --watch and checks them against every scene of the build; false
// (reason printed) when something is unknown.
bool loadScriptAndWatches(Runtime& rt, const AppOptions& o, Script& script,
                          std::vector<Watch>& watches);
// The run's script, watches and --trace, printing to stdout; null (reason printed) when
// the script or a watch is refused. Made before the first scene opens so its load is traced.
std::unique_ptr<ScriptedRun> startScriptedRun(Runtime& rt, const AppOptions& o);
double peakMemoryMiB();
// The autoplayers' summary line, on stdout.
void printAutoplaySummary(World& w);

}  // namespace ft
