#include "desktop_run.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "core/prefs.h"
#include "harness/runtime.h"
#include "platform/platform.h"
#include "platform/sdl/sdl.h"
#include "render/render.h"
#include "screenshot_plan.h"
#include "session.h"
#include "ui/ui_system.h"

namespace ft {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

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

// The run's figures for --stats.
struct RunFigures {
  uint64_t frames = 0;
  double totalMs = 0, worstMs = 0, stepMs = 0, drawMs = 0;
};

// One windowed run: open the window, then pump events and step and draw until done,
// then report and tear down.
class DesktopRun {
 public:
  DesktopRun(const AppOptions& o, const std::string& assets) : o_(o), assets_(assets) {}

  // 0 when the window, the runtime, the renderer and the first scene are up; else the
  // process exit code, with the reason printed.
  int open();
  // One frame; false once the run is over.
  bool frame();
  // Prints --stats.
  void report() const;
  // The pictures still due when the run ended.
  void writeShotsAtEnd();
  // Lets the GL objects go before their context; the exit code.
  int tearDown();

 private:
  int openWindow();
  int startRenderer();
  void pumpEvents(Vec2 size, std::vector<InputEvent>& events);
  void applyActivity(const SDL_Event& e, std::vector<InputEvent>& events);
  void idleWhilePaused(Vec2 size);
  void rememberPlacement();
  void stepAndDraw(Vec2 size);
  void setDebugLines(int dw, int dh);
  void writeShot(const std::string& file, int dw, int dh);
  Vec2 screen() const {
    return {static_cast<float>(win_->drawableWidth()), static_cast<float>(win_->drawableHeight())};
  }

  const AppOptions& o_;
  const std::string& assets_;
  bool shot_ = false;
  // Only a player's own runs reopen where the window was and keep where it is: pictures
  // and --stats figures are taken at the default 1280x720.
  bool remember_ = false;
  std::filesystem::path placementFile_;
  std::unique_ptr<SdlWindow> win_;
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<Renderer> renderer_;
  // Scripts, watches and traces work in the window too (screenshots of given moments).
  std::unique_ptr<ScriptedRun> scripted_;
  std::unique_ptr<ScreenshotPlan> shots_;
  InputMapper input_;
  WindowActivity activity_;
  std::vector<InputEvent> events_;
  std::vector<InputEvent> dropped_;  // input that came while paused
  bool quit_ = false, showStats_ = false, redraw_ = false;
  bool unshown_ = false;      // a frame is submitted and not yet swapped to the window
  bool swapBetween_ = false;  // the renderer's softwareGl() order
  int status_ = 0;
  RunFigures figures_;
  FrameMeter meter_;
  Clock::time_point start_, last_;
};

int DesktopRun::openWindow() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!hasDisplay() && !(driver && *driver)) {
    if (!shot_) {
      std::cerr << "fourtrials: no display to open a window on; run `fourtrials --headless "
                   "--autoplay` to play without one\n";
      return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a screenshot needs GL, not a screen
  }
  std::string err;
  WindowOptions wo;
  wo.hidden = shot_;
  wo.vsync = !o_.stats && !shot_;  // stats measure the frame's own cost, not the display's
  wo.samples = o_.samples;
  remember_ = !shot_ && !o_.stats;
  if (remember_) {
    try {
      placementFile_ =
          windowPlacementFile(o_.prefsPath.empty() ? defaultPrefsPath() : o_.prefsPath);
    } catch (const PrefsError&) {
      remember_ = false;  // no home folder: the session says so when it opens the store
    }
  }
  if (remember_) {
    std::string note;
    wo.placement = loadWindowPlacement(placementFile_, &note);
    if (!note.empty()) std::cerr << note << "\n";
  }
  win_ = SdlWindow::open(wo, &err);
  if (win_) {
    std::string iconErr;
    if (!win_->setIcon(std::filesystem::path(assets_) / "icons" / "fourtrials.png", &iconErr))
      std::cerr << iconErr << "\n";
    return 0;
  }
  if (!hasDisplay())
    std::cerr << "fourtrials: no display to open a window on (" << err
              << "); run `fourtrials --headless --autoplay` to play without one\n";
  else
    std::cerr << "fourtrials: " << err << "\n";
  return 2;
}

int DesktopRun::startRenderer() {
  try {
    RenderOptions rop;
    rop.gles = win_->gles();
    renderer_ = std::make_unique<Renderer>(rop);
    swapBetween_ = renderer_->softwareGl();
  } catch (const RenderError& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return 3;
  }
  // The notice toast hugs its text as the renderer's font measures it.
  if (auto* ui = rt_->world().system<UiSystem>())
    ui->setTextMeasure([r = renderer_.get()](std::string_view t, float px, bool bold) {
      return r->textWidth(t, px, bold);
    });
  if (o_.stats)
    std::printf("display: %s, %s, %s\n", SdlWindow::driverName().c_str(),
                renderer_->glDescription().c_str(),
                win_->samples() > 0 ? (std::to_string(win_->samples()) + "x multisampling").c_str()
                                    : "no multisampling");
  return 0;
}

int DesktopRun::open() {
  shot_ = !o_.screenshot.empty() || !o_.screenshotsAt.empty();
  if (int code = openWindow()) return code;
  SessionSetup setup;
  setup.desktop = true;
  setup.install = [](World& w) {
    if (auto* p = w.system<Platform>()) plugSdlServices(*p);
  };
  rt_ = startSession(o_, assets_, setup);
  if (!rt_) return 3;
  if (int code = startRenderer()) return code;
  scripted_ = startScriptedRun(*rt_, o_);
  if (!scripted_) return 3;
  shots_ = std::make_unique<ScreenshotPlan>(o_, scripted_->script().hasStop());
  rt_->world().setScreenSize(screen());
  if (!openFirstScene(*rt_, o_)) return 3;
  scripted_->start();
  start_ = last_ = Clock::now();
  return 0;
}

// Window events to the world's input queue; input that comes while the app is paused
// goes nowhere.
void DesktopRun::pumpEvents(Vec2 size, std::vector<InputEvent>& events) {
  input_.setPixelScale(win_->pixelScale());
  input_.setDrawableSize(size);
  events.clear();
  bool pressDefault = false;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    applyActivity(e, events);
    const bool paused = rt_->paused();
    switch (input_.translate(e, paused ? dropped_ : events)) {
      case InputMapper::Action::Quit:
        quit_ = true;
        break;
      case InputMapper::Action::PressDefault:
        if (!paused) pressDefault = true;
        break;
      case InputMapper::Action::ToggleFullscreen:
        win_->toggleFullscreen();
        break;
      case InputMapper::Action::ToggleStats:
        showStats_ = !showStats_;
        break;
      default:
        break;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) redraw_ = true;
  }
  input_.poll(rt_->paused() ? dropped_ : events);
  dropped_.clear();
  World& w = rt_->world();
  // A modal screen (a full-screen ad) takes these itself: see UiSystem::captureInput.
  for (InputEvent& ev : events) w.queueInput(std::move(ev));
  if (pressDefault)
    if (auto* ui = w.system<UiSystem>()) ui->pressDefaultButton();
}

// Minimised or out of focus: the game holds (Runtime::setPaused). What is held down lets
// go first, so no key or press is stuck when the game comes back.
void DesktopRun::applyActivity(const SDL_Event& e, std::vector<InputEvent>& events) {
  if (shot_ || !activity_.apply(e)) return;  // pictures are of frames, not of a window
  if (activity_.paused()) input_.releaseAll(events);
  rt_->setPaused(activity_.paused());
}

// Waits for the window's next event instead of spinning; redraws the held frame when
// the window shows again, so it never goes blank.
void DesktopRun::idleWhilePaused(Vec2 size) {
  if (unshown_) {
    win_->swap();
    unshown_ = false;
  }
  if (redraw_) {
    renderer_->draw(rt_->world(), static_cast<int>(size.x), static_cast<int>(size.y));
    win_->swap();
    redraw_ = false;
  }
  SDL_WaitEventTimeout(nullptr, 250);
  last_ = Clock::now();  // the first frame after the pause is a frame long, not the pause
}

void DesktopRun::setDebugLines(int dw, int dh) {
  if (!showStats_) {
    renderer_->setDebugLines({});
    return;
  }
  char a[128], b[160];
  std::snprintf(a, sizeof a, "%.2f ms/frame (worst %.2f)  %.0f fps", meter_.shownMean,
                meter_.shownWorst, meter_.shownMean > 0 ? 1000.0 / meter_.shownMean : 0.0);
  const RenderStats& s = renderer_->stats();
  std::snprintf(b, sizeof b, "%d shapes  %d particles  %d draws  %ldk triangles", s.instances,
                s.particles, s.drawCalls, s.triangles / 1000);
  renderer_->setDebugLines(
      {a, b,
       "scene " + rt_->world().sceneName() + "  " + std::to_string(dw) + "x" + std::to_string(dh)});
}

void DesktopRun::writeShot(const std::string& file, int dw, int dh) {
  if (!writePng(file, dw, dh, renderer_->readPixels(dw, dh))) {
    std::cerr << "fourtrials: cannot write " << file << "\n";
    status_ = 3;
  } else {
    std::cerr << "fourtrials: wrote " << file << " (" << dw << "x" << dh << ", frame "
              << figures_.frames << ")\n";
  }
}

// The pictures the run ended before (a script's stop, --seconds): of the world as the
// last frame left it.
void DesktopRun::writeShotsAtEnd() {
  if (!shots_ || !renderer_ || !rt_) return;
  for (const std::string& file : shots_->atEnd()) {
    const int dw = win_->drawableWidth(), dh = win_->drawableHeight();
    renderer_->draw(rt_->world(), dw, dh);
    writeShot(file, dw, dh);
  }
}

void DesktopRun::stepAndDraw(Vec2 size) {
  World& w = rt_->world();
  w.setScreenSize(size);
  auto now = Clock::now();
  float dt = shot_ ? 1.0f / 60 : std::chrono::duration<float>(now - last_).count();
  last_ = now;
  auto ts = Clock::now();
  rt_->step(dt);
  scripted_->afterFrame();
  figures_.stepMs += msSince(ts);
  const int dw = static_cast<int>(size.x), dh = static_cast<int>(size.y);
  setDebugLines(dw, dh);
  if (shot_ || !swapBetween_) {
    auto td = Clock::now();
    renderer_->draw(w, dw, dh);
    figures_.drawMs += msSince(td);
    ++figures_.frames;
    for (const std::string& file : shots_->due(figures_.frames, w.time().unscaledTime))
      writeShot(file, dw, dh);
    if (shot_ && shots_->finished()) quit_ = true;
    win_->swap();
    return;
  }
  // On a software GL the frame before is swapped in only once this one is prepared: a
  // swap waits for the rasterizer to finish, and its workers finish the frame before
  // while this thread steps the game and gathers the next (with two workers, 10-15 % of
  // the frame rate).
  auto td = Clock::now();
  renderer_->prepare(w, dw, dh);
  double drawMs = msSince(td);
  if (unshown_) win_->swap();
  td = Clock::now();
  renderer_->submit();
  figures_.drawMs += drawMs + msSince(td);
  unshown_ = true;
  ++figures_.frames;
}

bool DesktopRun::frame() {
  World& w = rt_->world();
  if (quit_ || w.quitRequested()) return false;
  if (!shot_ && o_.frames && figures_.frames >= *o_.frames) return false;
  const double limitSeconds = o_.seconds ? *o_.seconds : 1e30;
  if (w.time().unscaledTime + 1e-9 >= limitSeconds) return false;
  auto t0 = Clock::now();
  const Vec2 size = screen();
  pumpEvents(size, events_);
  if (quit_) return false;
  if (rt_->paused()) {
    idleWhilePaused(size);
    return true;
  }
  redraw_ = false;
  if (!scripted_->beforeFrame()) return false;
  stepAndDraw(size);
  double ms = msSince(t0);
  figures_.totalMs += ms;
  figures_.worstMs = std::max(figures_.worstMs, ms);
  meter_.add(ms, std::chrono::duration<double>(Clock::now() - start_).count());
  return true;
}

void DesktopRun::report() const {
  if (o_.stats) {
    const RenderStats& s = renderer_->stats();
    const RunFigures& f = figures_;
    double mean = f.frames ? f.totalMs / static_cast<double>(f.frames) : 0.0;
    double n = f.frames ? static_cast<double>(f.frames) : 1.0;
    std::printf(
        "frames: %llu\nmean frame: %.4f ms\nworst frame: %.4f ms\nfps: %.1f\n"
        "mean game step: %.3f ms, mean draw submit: %.3f ms (the rest: GPU and swap)\n"
        "drawn: %d shapes, %d particles, %d draw calls, %ld triangles\npeak memory: %.1f MiB\n",
        static_cast<unsigned long long>(f.frames), mean, f.worstMs, mean > 0 ? 1000.0 / mean : 0.0,
        f.stepMs / n, f.drawMs / n, s.instances, s.particles, s.drawCalls, s.triangles,
        peakMemoryMiB());
  }
}

void DesktopRun::rememberPlacement() {
  if (!remember_ || !win_) return;
  std::string err;
  if (!saveWindowPlacement(placementFile_, win_->placement(), &err)) std::cerr << err << "\n";
}

int DesktopRun::tearDown() {
  rememberPlacement();
  if (rt_)
    if (auto* ui = rt_->world().system<UiSystem>()) ui->setTextMeasure({});
  renderer_.reset();  // GL objects go before their context
  rt_.reset();
  return status_;
}

}  // namespace

int runDesktop(const AppOptions& o, const std::string& assets) {
  DesktopRun run(o, assets);
  if (int code = run.open()) {
    run.tearDown();
    return code;
  }
  while (run.frame()) {
  }
  run.writeShotsAtEnd();
  run.report();
  return run.tearDown();
}

}  // namespace ft
