#include "desktop_run.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/prefs.h"
#include "data/scene_loader.h"
#include "harness/runtime.h"
#include "platform/platform.h"
#include "platform/sdl/sdl.h"
#include "platform/settings.h"
#include "platform/simulated_ad_network.h"
#include "render/render.h"
#include "session.h"
#include "ui/ui_system.h"

namespace ft {

namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// Frame times of the last half second, for the F3 overlay.
struct FrameMeter {
  double sumMs = 0, worstMs = 0, shownMean = 0, shownWorst = 0;
  int n = 0;
  double since = 0;
  void add(double ms, double now) {
    sumMs += ms;
    worstMs = std::max(worstMs, ms);
    ++n;
    if (now - since >= 0.5) {
      shownMean = sumMs / n;
      shownWorst = worstMs;
      sumMs = worstMs = 0;
      n = 0;
      since = now;
    }
  }
};

}  // namespace

int runDesktop(const AppOptions& o, const std::string& assets) {
  const bool shot = !o.screenshot.empty();
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!hasDisplay() && !(driver && *driver)) {
    if (!shot) {
      std::cerr << "fourtrials: no display to open a window on; run `fourtrials --headless "
                   "--autoplay` to play without one\n";
      return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a screenshot needs GL, not a screen
  }
  std::string err;
  WindowOptions wo;
  wo.hidden = shot;
  wo.vsync = !o.stats && !shot;  // stats measure the frame's own cost, not the display's
  auto win = SdlWindow::open(wo, &err);
  if (!win) {
    if (!hasDisplay())
      std::cerr << "fourtrials: no display to open a window on (" << err
                << "); run `fourtrials --headless --autoplay` to play without one\n";
    else
      std::cerr << "fourtrials: " << err << "\n";
    return 2;
  }

  SessionSetup setup;
  setup.desktop = true;
  setup.install = [](World& w) {
    if (auto* p = w.system<Platform>()) plugSdlServices(*p);
  };
  std::unique_ptr<Runtime> rt = startSession(o, assets, setup);
  if (!rt) return 3;
  World& w = rt->world();

  std::unique_ptr<Renderer> renderer;
  try {
    RenderOptions rop;
    rop.gles = win->gles();
    renderer = std::make_unique<Renderer>(rop);
  } catch (const RenderError& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return 3;
  }
  // The notice toast hugs its text as the renderer's font measures it.
  if (auto* ui = w.system<UiSystem>())
    ui->setTextMeasure([r = renderer.get()](std::string_view t, float px, bool bold) {
      return r->textWidth(t, px, bold);
    });
  if (o.stats)
    std::printf("display: %s, %s\n", SdlWindow::driverName().c_str(),
                renderer->glDescription().c_str());

  auto screen = [&] {
    return Vec2{static_cast<float>(win->drawableWidth()),
                static_cast<float>(win->drawableHeight())};
  };
  Script script;  // scripted input works in the window too (screenshots of a given moment)
  std::vector<Watch> watches;
  if (!loadScriptAndWatches(*rt, o, script, watches)) return 3;
  w.setScreenSize(screen());
  if (!openFirstScene(*rt, o)) return 3;

  using Clock = std::chrono::steady_clock;
  const uint64_t shotFrame = o.frames ? *o.frames : 90;
  const double limitSeconds = o.seconds ? *o.seconds : 1e30;
  InputMapper input;
  std::vector<InputEvent> events;
  bool quit = false, showStats = false;
  uint64_t frames = 0;
  double totalMs = 0, worstMs = 0, stepMs = 0, drawMs = 0;
  FrameMeter meter;
  auto last = Clock::now();
  const auto start = last;
  int status = 0;
  while (!quit && !w.quitRequested()) {
    if (!shot && o.frames && frames >= *o.frames) break;
    if (w.time().unscaledTime + 1e-9 >= limitSeconds) break;
    auto t0 = Clock::now();
    Vec2 size = screen();
    input.setPixelScale(win->pixelScale());
    input.setDrawableSize(size);
    events.clear();
    bool pressDefault = false;
    for (SDL_Event e; SDL_PollEvent(&e);) {
      switch (input.translate(e, events)) {
        case InputMapper::Action::Quit:
          quit = true;
          break;
        case InputMapper::Action::PressDefault:
          pressDefault = true;
          break;
        case InputMapper::Action::ToggleFullscreen:
          win->toggleFullscreen();
          break;
        case InputMapper::Action::ToggleStats:
          showStats = !showStats;
          break;
        default:
          break;
      }
    }
    input.poll(events);
    for (InputEvent& ev : events) w.queueInput(std::move(ev));
    if (pressDefault)
      if (auto* ui = w.system<UiSystem>()) ui->pressDefaultButton();

    script.applyDue(w);
    if (script.stopRequested()) break;
    w.setScreenSize(size);
    auto now = Clock::now();
    float dt = shot ? 1.0f / 60 : std::chrono::duration<float>(now - last).count();
    last = now;
    auto ts = Clock::now();
    w.step(dt);
    auto te = Clock::now();
    stepMs += std::chrono::duration<double, std::milli>(te - ts).count();
    int dw = static_cast<int>(size.x), dh = static_cast<int>(size.y);
    if (showStats) {
      char a[128], b[160];
      std::snprintf(a, sizeof a, "%.2f ms/frame (worst %.2f)  %.0f fps", meter.shownMean,
                    meter.shownWorst, meter.shownMean > 0 ? 1000.0 / meter.shownMean : 0.0);
      const RenderStats& s = renderer->stats();
      std::snprintf(b, sizeof b, "%d shapes  %d particles  %d draws  %ldk triangles", s.instances,
                    s.particles, s.drawCalls, s.triangles / 1000);
      renderer->setDebugLines(
          {a, b, "scene " + w.sceneName() + "  " + std::to_string(dw) + "x" + std::to_string(dh)});
    } else {
      renderer->setDebugLines({});
    }
    auto td = Clock::now();
    renderer->draw(w, dw, dh);
    drawMs += std::chrono::duration<double, std::milli>(Clock::now() - td).count();
    ++frames;
    if (shot && frames >= shotFrame) {
      bool ok = writePng(o.screenshot, dw, dh, renderer->readPixels(dw, dh));
      if (!ok) {
        std::cerr << "fourtrials: cannot write " << o.screenshot << "\n";
        status = 3;
      } else {
        std::cerr << "fourtrials: wrote " << o.screenshot << " (" << dw << "x" << dh << ", frame "
                  << frames << ")\n";
      }
      quit = true;
    }
    win->swap();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    totalMs += ms;
    worstMs = std::max(worstMs, ms);
    meter.add(ms, std::chrono::duration<double>(Clock::now() - start).count());
  }
  if (o.stats) {
    const RenderStats& s = renderer->stats();
    double mean = frames ? totalMs / static_cast<double>(frames) : 0.0;
    double n = frames ? static_cast<double>(frames) : 1.0;
    std::printf(
        "frames: %llu\nmean frame: %.4f ms\nworst frame: %.4f ms\nfps: %.1f\n"
        "mean game step: %.3f ms, mean draw submit: %.3f ms (the rest: GPU and swap)\n"
        "drawn: %d shapes, %d particles, %d draw calls, %ld triangles\npeak memory: %.1f MiB\n",
        static_cast<unsigned long long>(frames), mean, worstMs, mean > 0 ? 1000.0 / mean : 0.0,
        stepMs / n, drawMs / n, s.instances, s.particles, s.drawCalls, s.triangles,
        peakMemoryMiB());
  }
  if (auto* ui = w.system<UiSystem>()) ui->setTextMeasure({});
  renderer.reset();  // GL objects go before their context
  rt.reset();
  return status;
}

}  // namespace ft
