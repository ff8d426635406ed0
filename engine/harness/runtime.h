// The headless runtime: a world with every headless engine service, the scene
// files, a store, a seed and a captured log. Tests, the headless app, scripted
// runs and the autoplayer all drive the game through it.
//
//   Runtime rt({.assets = FT_SOURCE_ASSETS, .registerTypes = registerGameTypes});
//   rt.world().prefs().setInt("LEVEL_NUMBER", 3);
//   rt.open("Loading");
//   rt.seconds(2.0);
//   rt.press("Start_Button");
//   EXPECT_TRUE(rt.logged("Show Banner"));
//
// Frames advance a fixed unscaled time (1/60 s unless set). Input helpers queue
// events for the next frame, exactly as the desktop player would.
//
// Pause: the desktop pauses the app while its window is minimised or out of focus
// (setPaused). A paused app runs no frame: no game time (scaled or unscaled) passes, no
// tick, physics step, routine or delayed call runs, no queued input is applied, and every
// sound holds where it is; on resume all of it goes on from where it stopped.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/world.h"
#include "harness/script.h"

namespace ft {

class SceneFiles;

struct RuntimeOptions {
  std::filesystem::path assets;  // empty: the assets root already set
  std::string prefsPath;         // empty: an in-memory store
  uint64_t seed = 1;
  float frameSeconds = 1.0f / 60;
  float fixedStepSeconds = 0.02f;  // the physics rate (World::setFixedDeltaTime)
  bool echoLog = false;            // also write log lines to stderr
  bool deviceAudio = false;
  // Tests script the ad network by hand; the app runs the simulated one.
  enum class Ads { Fake, Simulated };
  Ads ads = Ads::Fake;
  std::optional<std::filesystem::path> userSettings;  // --settings FILE
  std::function<void(TypeRegistry&)> registerTypes;   // the game's types
  std::function<void(World&)> install;                // extra systems (the desktop player's)
};

// Every headless engine module's types and systems.
void registerEngineTypes(TypeRegistry& r);
void installHeadlessEngine(World& w, const RuntimeOptions& options);

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  World& world() { return *world_; }
  SceneFiles& scenes() { return *scenes_; }
  const RuntimeOptions& options() const { return options_; }

  // Loads a scene now; throws SceneError (SceneLoadError) for a bad scene.
  void open(const std::string& scene);
  // One frame of the given unscaled length (the desktop's measured frame time).
  void step(float unscaledDt);
  void frame();
  void frames(int n);
  void seconds(double s);  // unscaled; returns at once while paused (no time would pass)
  // Steps until `done()` holds or `maxSeconds` of unscaled time passed; true if it held.
  // While paused nothing steps: the answer is done() as it stands.
  bool until(const std::function<bool()>& done, double maxSeconds);
  // The same until the named scene is the running one.
  bool untilScene(const std::string& name, double maxSeconds);

  void setPaused(bool paused);
  bool paused() const { return paused_; }

  void press(const std::string& widget);
  void tap(const std::string& object);
  void hold(Vec2 axes, const std::string& joystick = "Joystick");
  void release(const std::string& joystick = "Joystick");
  void key(Key k);
  // Calls a public operation now (between frames), as a button would. False if absent.
  bool call(const std::string& object, const std::string& component, const std::string& op);

  GameObject* object(const std::string& name) const { return world_->findAny(name); }
  template <class T>
  T* get(const std::string& objectName) const {
    GameObject* o = object(objectName);
    return o ? o->getComponent<T>() : nullptr;
  }
  // A field read through the schema; throws std::out_of_range naming what is missing.
  FieldValue field(const std::string& object, const std::string& component,
                   const std::string& field) const;

  const std::vector<std::string>& logLines() const { return log_; }
  bool logged(std::string_view line) const;
  size_t countLogged(std::string_view line) const;
  void clearLog() { log_.clear(); }

  // Object names and component types of every scene in the build list.
  SceneCatalog catalog() const;

 private:
  RuntimeOptions options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneFiles> scenes_;
  std::vector<std::string> log_;
  bool paused_ = false;
};

}  // namespace ft
