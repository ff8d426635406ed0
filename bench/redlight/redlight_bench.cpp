// A frame of the running red-light round, headless, with a crowd of N bots and the
// player: the shipped RedLight scene with extra rows of spawn points added to it.
//
//   ft_redlight_bench --benchmark_filter=RoundFrame     # everything on, 100..1000 bots
//   ft_redlight_bench --benchmark_filter=CrowdWork      # clip sampling off
//   ft_redlight_bench --benchmark_filter=PhysicsShare   # frames with and without a physics step
//
// The light table is one long walk phase and the clock a long one, so the round stays
// running and every bot keeps walking (the costliest steady state: each bot moves, plays
// its clip and updates its trigger contacts every frame). The player stands at the start.
// The first 600 frames (10 s of game time) run untimed, so the crowd is in the field.
// Every repetition then times the same 400 frames (10 s to 16.7 s of game time): the
// fastest bot reaches "TargetEnd" only after 20 s, and a bot standing there costs a
// fraction of a walking one, so a free iteration count would time a different mix of
// walkers and arrivals for every crowd size (a 100-bot run then spent most of its
// frames on arrived bots).
#include <benchmark/benchmark.h>

#include <chrono>

#include "crowd_round.h"

namespace ft {
namespace {

using bench::CrowdRound;

// One long walk phase and a long clock; the warm-up frames run untimed.
struct Round : CrowdRound {
  Round(int bots, bool sampling) : CrowdRound(bots, sampling, {1e6f, 1, 1e6f}) { rt.frames(599); }
};

void countBots(benchmark::State& state) {
  const int bots = static_cast<int>(state.range(0));
  GameManager* gm = GameManager::instance.get();
  state.counters["bots"] = static_cast<double>(gm ? gm->bots().size() : 0);
  state.counters["running"] = gm && gm->IS_GAME_RUNNING;
  state.counters["per_bot_us"] =
      benchmark::Counter(static_cast<double>(bots), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void runRound(benchmark::State& state, bool sampling) {
  Round round(static_cast<int>(state.range(0)), sampling);
  for (auto _ : state) round.rt.frame();
  countBots(state);
}

// Where the frame goes: at 60 frames a second and a 0.02 s fixed step, five frames in six
// run one physics step and the sixth none. The mean of each kind, and their difference
// (the physics step with its trigger callbacks), with clip sampling as the second argument.
void BM_PhysicsShare(benchmark::State& state) {
  Round round(static_cast<int>(state.range(0)), state.range(1) != 0);
  double sum[2] = {0, 0};
  int count[2] = {0, 0};
  for (auto _ : state) {
    const uint64_t before = round.rt.world().stats().fixedSteps;
    const auto t0 = std::chrono::steady_clock::now();
    round.rt.frame();
    const auto t1 = std::chrono::steady_clock::now();
    const size_t k = round.rt.world().stats().fixedSteps > before ? 1 : 0;
    sum[k] += std::chrono::duration<double, std::micro>(t1 - t0).count();
    ++count[k];
  }
  const double none = count[0] ? sum[0] / count[0] : 0, one = count[1] ? sum[1] / count[1] : 0;
  state.counters["no_step_us"] = none;
  state.counters["step_us"] = one;
  state.counters["physics_step_us"] = one - none;
  countBots(state);
}

void BM_RoundFrame(benchmark::State& state) {
  runRound(state, true);
}
void BM_CrowdWork(benchmark::State& state) {
  runRound(state, false);
}

constexpr int kTimedFrames = 400;
BENCHMARK(BM_RoundFrame)
    ->Arg(100)
    ->Arg(455)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdWork)
    ->Arg(100)
    ->Arg(455)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PhysicsShare)
    ->ArgsProduct({{100, 455, 1000}, {0, 1}})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
