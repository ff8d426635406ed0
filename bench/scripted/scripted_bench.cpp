// What watching costs: a headless frame of the red-light round on the shipped scenes,
// driven as `fourtrials --headless --scene RedLight --script ... --watch ...` drives it
// (script before the frame, watches after it), with no watch and with 20 of every kind.
//
//   ft_scripted_bench --benchmark_filter=RedLightFrame --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving     (without and with 20 watches)
//   ft_scripted_bench --benchmark_filter=EachWatch   (the share of each watch)
//
// Both runs play the same seed and script, so they time the same frames: the round from
// 1 s (started, the player walking) for 600 frames through a green light, a red light
// and the shots. `watch_us` is the share of the watches measured inside the watched run
// (the poll after each frame), `watch_pct` that share against the rest of the frame; it
// is steadier than the difference of the two runs on a busy machine. The output stream
// keeps every character, as a pipe would, so the printing is timed too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "harness/runtime.h"
#include "harness/scripted_run.h"
#include "register.h"

namespace ft {
namespace {

// Takes every character and keeps none.
class Sink : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Positions and angles, a path, copies, counts, static fields, the time scale, animator
// values, a sound and the ad adapter's record.
const std::vector<std::string> kWatches = {
    "Player.Transform.position",
    "Player.Transform.eulerAngles",
    "Doll/Head.Transform.localEulerAngles",
    "Bot#12.Transform.position",
    "Bot#12.Animator.parameter[isRunning]",
    "Bot#40.active",
    "count(tag:Opponent)",
    "count(active tag:Opponent)",
    "count(Bot)",
    "GameManager.headTime",
    "GameManager.headTimeFinish",
    "time.scale",
    "Player.Animator.parameter[isWalking]",
    "Player.Animator.state",
    "Player.Animator.normalizedTime",
    "Player.Rigidbody.velocity",
    "DollSong.AudioSource.isPlaying",
    "Mediation_ADS_Manager.Mediation_ADS_Manager.isBannerShowing",
    "Mediation_ADS_Manager.Mediation_ADS_Manager.interstitialRetryAttempt",
    "Mediation_ADS_Manager.Mediation_ADS_Manager.rewardedRetryAttempt",
};

constexpr char kScript[] =
    "at 0.5 key space\n"
    "at 1 key w 3\n"
    "at 6 key w 2\n";

struct Round {
  explicit Round(size_t watches) : rt(options()), out(&sink) {
    Script script = Script::parse(kScript, "bench script");
    const SceneCatalog cat = rt.catalog();
    script.validate(cat, rt.world().types());
    std::vector<Watch> ws;
    for (size_t i = 0; i < watches; ++i) {
      ws.push_back(Watch::parse(kWatches[i], rt.world().types()));
      ws.back().validate(cat);
    }
    rt.world().logHub().setEcho(false);
    run = std::make_unique<ScriptedRun>(rt.world(), std::move(script), std::move(ws),
                                        ScriptedRunOptions{}, out);
    // As --scene does: the entry scene's persistent services, then the round.
    rt.open("Loading");
    rt.open("RedLight");
    run->start();
    while (rt.world().time().unscaledTime < 1.0) step();
  }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.seed = 7;
    o.registerTypes = registerGameTypes;
    o.ads = RuntimeOptions::Ads::Simulated;
    return o;
  }
  // One frame as the headless app runs it; adds the watches' share to `watchSeconds`.
  void step() {
    run->beforeFrame();
    rt.frame();
    const auto t0 = std::chrono::steady_clock::now();
    run->afterFrame();
    watchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Runtime rt;
  Sink sink;
  std::ostream out;
  std::unique_ptr<ScriptedRun> run;
  double watchSeconds = 0;
};

void BM_RedLightFrame(benchmark::State& state) {
  Round round(static_cast<size_t>(state.range(0)));
  round.watchSeconds = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) round.step();
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["watch_us"] = round.watchSeconds / frames * 1e6;
  state.counters["watch_pct"] =
      total > round.watchSeconds ? 100 * round.watchSeconds / (total - round.watchSeconds) : 0;
}

BENCHMARK(BM_RedLightFrame)
    ->Arg(0)
    ->Arg(static_cast<int64_t>(kWatches.size()))
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// Which watch costs what: each of the 20 polled on its own after every frame of an
// unwatched run (a copy polled beside the run prints nothing and changes nothing).
void BM_EachWatch(benchmark::State& state) {
  Round round(0);
  std::vector<Watch> ws;
  for (const std::string& e : kWatches) ws.push_back(Watch::parse(e, round.rt.world().types()));
  std::vector<double> seconds(ws.size());
  for (auto _ : state) {
    round.step();
    for (size_t i = 0; i < ws.size(); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ws[i].poll(round.rt.world()));
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  for (size_t i = 0; i < ws.size(); ++i)
    state.counters[kWatches[i] + "_us"] =
        seconds[i] / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_EachWatch)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
