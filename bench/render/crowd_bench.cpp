// Frame cost of the desktop player on this machine's GL (Mesa llvmpipe in CI): the
// 456-figure crowd of tests/engine/render/data/scenes/Crowd.json at 1280x720, one game step
// plus one drawn and presented frame per iteration. SDL's offscreen driver is used when
// no display is set, so it runs anywhere GL does. Two orders: draw then swap, and the
// player's own (prepare, swap the frame before, submit), which lets a software GL's
// workers finish a frame while the next is stepped and gathered.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "harness/runtime.h"
#include "platform/sdl/window.h"
#include "render/renderer.h"

namespace {

void crowdFrames(benchmark::State& state, bool swapBetween) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string err;
  ft::WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  auto win = ft::SdlWindow::open(wo, &err);
  if (!win) {
    state.SkipWithError(("no GL window: " + err).c_str());
    return;
  }
  ft::RuntimeOptions ro;
  ro.assets = FT_RENDER_FIXTURES;
  ft::Runtime rt(ro);
  rt.world().setScreenSize({1280, 720});
  rt.open("Crowd");
  ft::RenderOptions rop;
  rop.gles = win->gles();
  ft::Renderer r(rop);
  for (int i = 0; i < 10; ++i) {  // warm-up: shader compiles, first uploads
    rt.frame();
    r.draw(rt.world(), win->drawableWidth(), win->drawableHeight());
    win->swap();
  }
  for (auto _ : state) {
    rt.frame();
    if (swapBetween) {
      r.prepare(rt.world(), win->drawableWidth(), win->drawableHeight());
      win->swap();
      r.submit();
    } else {
      r.draw(rt.world(), win->drawableWidth(), win->drawableHeight());
      win->swap();
    }
  }
  state.counters["shapes"] = r.stats().instances;
  state.counters["triangles"] = static_cast<double>(r.stats().triangles);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_CrowdFrame(benchmark::State& state) {
  crowdFrames(state, false);
}
void BM_CrowdFrameSwapBetween(benchmark::State& state) {
  crowdFrames(state, true);
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_CrowdFrameSwapBetween)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
