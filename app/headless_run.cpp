#include "headless_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "data/scene_loader.h"
#include "harness/runtime.h"
#include "harness/script.h"
#include "harness/watch.h"
#include "session.h"

namespace ft {

namespace {

std::string prefix(World& w, uint64_t frame) {
  char b[160];
  std::snprintf(b, sizeof b, "[frame %llu | %.3fs | scaled %.3fs | %s] ",
                static_cast<unsigned long long>(frame), w.time().unscaledTime, w.time().time,
                w.sceneName().c_str());
  return b;
}

}  // namespace

int runHeadless(const AppOptions& o, const std::string& assets) {
  std::unique_ptr<Runtime> rt = startSession(o, assets, {});
  if (!rt) return 3;
  World& w = rt->world();

  Script script;
  std::vector<Watch> watches;
  if (!loadScriptAndWatches(*rt, o, script, watches)) return 3;

  if (o.trace) {
    w.logHub().addSink(
        [&w](std::string_view l) { std::cout << prefix(w, w.time().frameCount) << l << "\n"; });
    w.onSceneLoaded([&w](const std::string& name) {
      std::cout << prefix(w, w.time().frameCount) << "== scene \"" << name << "\" loaded\n";
    });
  }

  if (!openFirstScene(*rt, o)) return 3;

  auto pollWatches = [&] {
    for (Watch& wt : watches)
      if (auto v = wt.poll(w))
        std::cout << prefix(w, w.time().frameCount) << "watch " << wt.expr() << " = " << *v << "\n";
  };
  if (o.trace || !watches.empty()) pollWatches();

  const double limitSeconds =
      o.seconds ? *o.seconds : (o.frames || script.stopTime() || o.autoplayRounds ? 1e30 : 60.0);
  uint64_t frames = 0;
  double totalMs = 0, worstMs = 0;
  using Clock = std::chrono::steady_clock;
  while (!w.quitRequested()) {
    if (o.frames && frames >= *o.frames) break;
    if (w.time().unscaledTime + 1e-9 >= limitSeconds) break;
    for (const ScriptAction* a : script.applyDue(w))
      if (o.trace || !watches.empty())
        std::cout << prefix(w, w.time().frameCount + 1) << "script: " << a->text << "\n";
    if (script.stopRequested()) break;
    auto t0 = Clock::now();
    rt->frame();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    totalMs += ms;
    worstMs = std::max(worstMs, ms);
    ++frames;
    if (!watches.empty()) pollWatches();
  }

  if (o.autoplay) printAutoplaySummary(w);
  if (o.stats) {
    std::printf("frames: %llu\nmean frame: %.4f ms\nworst frame: %.4f ms\npeak memory: %.1f MiB\n",
                static_cast<unsigned long long>(frames),
                frames ? totalMs / static_cast<double>(frames) : 0.0, worstMs, peakMemoryMiB());
  }
  return 0;
}

}  // namespace ft
