/*
 * Builds what the windowed and headless runs share: a Runtime made from the options, the scripted
 * run around it, and the opening scene. Both callers use that order, so a bad script or watch is
 * refused before a scene opens. Expected failures are printed to stderr and returned as null or
 * false, which the callers turn into exit code 3.
 */
#include "session.h"

#include <sys/resource.h>

#include <algorithm>
#include <iostream>

#include "autoplay.h"
#include "core/prefs.h"
#include "data/scene_loader.h"
#include "platform/settings.h"
#include "register.h"

namespace ft {

std::unique_ptr<Runtime> startSession(const AppOptions& o, const std::string& assets,
                                      const SessionSetup& setup) {
  RuntimeOptions ro;
  ro.assets = assets;
  ro.seed = o.seed;
  // Off only for a headless run with --trace, where the ScriptedRun made later gets the trace flag
  // and std::cout to print to.
  ro.echoLog = setup.desktop || !o.trace;
  ro.deviceAudio = setup.desktop;
  ro.registerTypes = registerGameTypes;
  ro.ads = RuntimeOptions::Ads::Simulated;
  ro.install = setup.install;
  if (!o.settings.empty()) ro.userSettings = o.settings;
  std::unique_ptr<Runtime> rt;
  try {
    // Kept inside the try because finding the default path can itself throw PrefsError, for
    // instance without a home folder.
    ro.prefsPath = o.prefsPath.empty() ? defaultPrefsPath() : o.prefsPath;
    rt = std::make_unique<Runtime>(ro);
  } catch (const PrefsError& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return nullptr;
  } catch (const SettingsError& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return nullptr;
  }
  // Stored after the Runtime is built on the chosen path and before a scene opens, so waking
  // objects already see the values. They are applied in command-line order.
  for (auto& [k, v] : o.prefs) Prefs::setInt(k, v);
  if (o.autoplay)
    installAutoplay(rt->world(),
                    {.print = [](const std::string& line) { std::cout << line << std::endl; },
                     .mistakes = o.autoplayMistakes,
                     .seed = o.seed,
                     .rounds = o.autoplayRounds});
  return rt;
}

bool openFirstScene(Runtime& rt, const AppOptions& o) {
  const std::vector<std::string> list = rt.scenes().buildList();
  if (list.empty()) {
    std::cerr << "fourtrials: the build list (scenes/build.json) names no scene\n";
    return false;
  }
  if (!o.scene.empty() && std::find(list.begin(), list.end(), o.scene) == list.end()) {
    std::string names;
    for (const std::string& n : list) names += (names.empty() ? "" : ", ") + n;
    std::cerr << "fourtrials: --scene " << o.scene
              << ": no such scene in the build; its scenes: " << names << "\n";
    return false;
  }
  try {
    // The entry scene's objects wake first and the persistent ones stay: a round opened
    // directly has its sound manager and ad services, as after the loading screen.
    if (!o.scene.empty() && o.scene != list.front()) rt.open(list.front());
    // With a build list of A, B and --scene B, A is opened and then B; without --scene, or with A,
    // this is the only open.
    rt.open(o.scene.empty() ? list.front() : o.scene);
  } catch (const SceneError& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return false;
  }
  return true;
}

// Returns false at the first error, which can leave script and watches partly filled; the caller
// then drops both.
bool loadScriptAndWatches(Runtime& rt, const AppOptions& o, Script& script,
                          std::vector<Watch>& watches) {
  // With nothing to check, the scene catalog is not built at all.
  if (o.script.empty() && o.watches.empty()) return true;
  try {
    SceneCatalog cat = rt.catalog();
    if (!o.script.empty()) {
      script = Script::load(o.script);
      script.validate(cat, rt.world().types());
    }
    for (const std::string& expr : o.watches) {
      watches.push_back(Watch::parse(expr, rt.world().types()));
      watches.back().validate(cat);
    }
  } catch (const ScriptError& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return false;
  } catch (const SceneError& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return false;
  }
  return true;
}

void printAutoplaySummary(World& w) {
  if (std::string s = autoplaySummary(w); !s.empty()) std::cout << s << std::endl;
}

std::unique_ptr<ScriptedRun> startScriptedRun(Runtime& rt, const AppOptions& o) {
  Script script;
  std::vector<Watch> watches;
  if (!loadScriptAndWatches(rt, o, script, watches)) return nullptr;
  return std::make_unique<ScriptedRun>(rt.world(), std::move(script), std::move(watches),
                                       ScriptedRunOptions{o.trace}, std::cout);
}

double peakMemoryMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Linux gives ru_maxrss in KiB, so 204800 becomes 200.0 MiB. It is the process's high-water mark
  // and does not fall when memory is freed.
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace ft
