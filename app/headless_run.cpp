/*
 * Plays the game in a plain loop without a window: it starts a session, prepares script and
 * watches, opens the first scene and runs frames until a limit, a quit request or the script ends
 * it. A setup step that fails returns 3 before the next one runs. Frame times are gathered on the
 * way for --stats.
 */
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

int runHeadless(const AppOptions& o, const std::string& assets) {
  std::unique_ptr<Runtime> rt = startSession(o, assets, {});
  if (!rt) return 3;
  World& w = rt->world();

  std::unique_ptr<ScriptedRun> run = startScriptedRun(*rt, o);
  if (!run) return 3;
  if (!openFirstScene(*rt, o)) return 3;
  run->start();

  // The 60 s fallback applies only when no frame count, script stop or round count is given; 1e30
  // means unlimited.
  const double limitSeconds =
      o.seconds ? *o.seconds
                : (o.frames || run->script().stopTime() || o.autoplayRounds ? 1e30 : 60.0);
  uint64_t frames = 0;
  double totalMs = 0, worstMs = 0;
  using Clock = std::chrono::steady_clock;
  while (!w.quitRequested()) {
    if (o.frames && frames >= *o.frames) break;
    // The slack keeps rounding in the summed time from costing one extra frame.
    if (w.time().unscaledTime + 1e-9 >= limitSeconds) break;
    // The script's and the watches' share is part of the frame: --stats shows what they cost.
    auto t0 = Clock::now();
    if (!run->beforeFrame()) break;
    rt->frame();
    run->afterFrame();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    totalMs += ms;
    worstMs = std::max(worstMs, ms);
    ++frames;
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
