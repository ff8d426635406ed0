// The crowd on a fixed, shared schedule, so the figure can be set beside the same crowd
// built in another engine: 3 s walk / 3 s stop, 60 Hz physics (one step a frame), 3,600
// frames of 1/60 s from the start of the round, N bots and the player (who stands).
//
//   ft_redlight_bench --benchmark_filter=CrowdSchedule
//
// CrowdSchedule/N/0 is the crowd's own work (clip sampling off: states and clip times
// advance, no pose is written); CrowdSchedule/N/1 has everything on. frame_us is the
// mean frame, per_bot_ns that over the bots spawned; walk_us and stop_us split the mean
// by the light the frame began under (a stop phase: the crowd stands). Each repetition
// is a fresh round: the run covers walkers, bots stopped on red, the shot and the
// arrived, as it comes.
//
// CrowdScheduleBand is the same run with the crowd always 15 rows deep (bench::Layout):
// in rows of 30 a bigger crowd's back rows walk more of the run, so there its cost per
// bot also counts more work per bot.
#include <benchmark/benchmark.h>

#include <chrono>

#include "crowd_round.h"

namespace ft {
namespace {

constexpr int kScheduleFrames = 3600;

void runSchedule(benchmark::State& state, bench::Layout layout) {
  const int bots = static_cast<int>(state.range(0));
  const bool sampling = state.range(1) != 0;
  double total = 0;
  double phaseUs[2] = {0, 0};
  int phaseFrames[2] = {0, 0};
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    state.PauseTiming();
    auto round = std::make_unique<bench::CrowdRound>(bots, sampling, bench::Schedule{3, 3, 1e6f},
                                                     1.0f / 60, layout);
    state.ResumeTiming();
    auto t0 = Clock::now();
    const auto start = t0;
    for (int f = 0; f < kScheduleFrames; ++f) {
      const int stop = GameManager::headTime ? 1 : 0;
      round->rt.frame();
      const auto t1 = Clock::now();
      phaseUs[stop] += std::chrono::duration<double, std::micro>(t1 - t0).count();
      ++phaseFrames[stop];
      t0 = t1;
    }
    total += std::chrono::duration<double, std::micro>(t0 - start).count();
    state.PauseTiming();
    const GameManager* gm = GameManager::instance.get();
    state.counters["running"] = gm && gm->IS_GAME_RUNNING;
    state.counters["steps"] = static_cast<double>(round->rt.world().stats().fixedSteps);
    round.reset();
    state.ResumeTiming();
  }
  const double frameUs = total / (static_cast<double>(state.iterations()) * kScheduleFrames);
  state.counters["frame_us"] = frameUs;
  state.counters["per_bot_ns"] = frameUs * 1000 / bots;
  state.counters["walk_us"] = phaseFrames[0] ? phaseUs[0] / phaseFrames[0] : 0;
  state.counters["stop_us"] = phaseFrames[1] ? phaseUs[1] / phaseFrames[1] : 0;
}

void BM_CrowdSchedule(benchmark::State& state) {
  runSchedule(state, bench::Layout::Rows);
}
void BM_CrowdScheduleBand(benchmark::State& state) {
  runSchedule(state, bench::Layout::Band);
}

BENCHMARK(BM_CrowdSchedule)
    ->ArgsProduct({{100, 455, 1000, 2000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdScheduleBand)
    ->ArgsProduct({{100, 455, 1000, 2000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ft
