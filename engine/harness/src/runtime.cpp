/*
 * Builds a World with its services, scene source and log capture, then drives it frame by frame
 * for a caller. Stepping helpers all end in step(), which is where a pause takes hold. Input
 * helpers only queue events for the world to handle when it next steps, whereas call() and open()
 * act at once. The catalog is gathered from the world's current scene source.
 */
#include "harness/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "audio/audio_system.h"
#include "core/assets.h"
#include "data/scene_loader.h"

namespace ft {

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  if (!options_.assets.empty()) setAssetsRoot(options_.assets);
  TypeRegistry& types = TypeRegistry::global();
  registerEngineTypes(types);
  if (options_.registerTypes) options_.registerTypes(types);
  world_ = std::make_unique<World>();
  world_->logHub().setEcho(options_.echoLog);
  // Added before the systems are installed, so lines logged during installation are captured. The
  // sink holds `this`, which stays valid because Runtime cannot be copied.
  world_->logHub().addSink([this](std::string_view l) { log_.emplace_back(l); });
  world_->random().reseed(options_.seed);
  world_->setFixedDeltaTime(options_.fixedStepSeconds);
  if (!options_.prefsPath.empty()) world_->setPrefs(openSqlitePrefs(options_.prefsPath));
  installHeadlessEngine(*world_, options_);
  if (options_.install) options_.install(*world_);
  // assetsRoot() must be read after setAssetsRoot above, or the scenes would come from the earlier
  // root.
  scenes_ = std::make_unique<SceneFiles>(assetsRoot(), types);
  world_->setSceneSource(scenes_.get());
}

Runtime::~Runtime() {
  // By declaration order log_ and scenes_ would be destroyed before world_; resetting it here
  // keeps both alive during its teardown.
  world_.reset();  // objects and systems before the scene source they came from
}

void Runtime::open(const std::string& scene) {
  world_->loadSceneNow(scene);
}
void Runtime::step(float unscaledDt) {
  if (paused_) return;
  world_->step(unscaledDt);
}
void Runtime::frame() {
  step(options_.frameSeconds);
}
void Runtime::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}
void Runtime::seconds(double s) {
  // The clock stands still while paused, so the loop below would never end.
  if (paused_) return;
  // The 1e-9 avoids an extra frame from rounding: for a target of 2.0, a clock at 1.9999999995 is
  // far enough.
  double end = world_->time().unscaledTime + s - 1e-9;
  while (world_->time().unscaledTime < end) frame();
}

bool Runtime::until(const std::function<bool()>& done, double maxSeconds) {
  if (paused_) return done();
  double end = world_->time().unscaledTime + maxSeconds;
  // The condition is tested before the time limit, so one that comes true in the last frame still
  // counts, and a limit of 0 tests it once without stepping.
  while (!done()) {
    if (world_->time().unscaledTime >= end) return false;
    frame();
  }
  return true;
}

bool Runtime::untilScene(const std::string& name, double maxSeconds) {
  return until([&] { return world_->sceneName() == name; }, maxSeconds);
}

void Runtime::setPaused(bool paused) {
  // Repeating the current state neither holds the audio again nor logs a second line.
  if (paused == paused_) return;
  paused_ = paused;
  // Frames stop by themselves; the sound device plays on in real time unless told.
  if (auto* audio = world_->system<AudioSystem>()) audio->holdAll(paused);
  world_->logHub().write(paused ? "app paused" : "app resumed");
}

void Runtime::press(const std::string& w) {
  world_->queueInput({InputEvent::Kind::PressWidget, {}, {}, Key::None, w});
}
void Runtime::tap(const std::string& o) {
  world_->queueInput({InputEvent::Kind::TapObject, {}, {}, Key::None, o});
}
void Runtime::hold(Vec2 axes, const std::string& j) {
  world_->queueInput({InputEvent::Kind::JoystickHold, {}, axes, Key::None, j});
}
void Runtime::release(const std::string& j) {
  world_->queueInput({InputEvent::Kind::JoystickRelease, {}, {}, Key::None, j});
}
void Runtime::key(Key k) {
  world_->queueInput({InputEvent::Kind::KeyDown, {}, {}, k, {}});
  world_->queueInput({InputEvent::Kind::KeyUp, {}, {}, k, {}});
}

// Looks the object up with find, whereas field() uses findAny. Returns false, running nothing, if
// the object, type, component or operation is absent.
bool Runtime::call(const std::string& object, const std::string& component, const std::string& op) {
  GameObject* o = world_->find(object);
  const TypeInfo* t = world_->types().find(component);
  Component* c = (o && t && t->findOn) ? t->findOn(*o) : nullptr;
  const OpInfo* info = t ? t->op(op) : nullptr;
  if (!c || !info) return false;
  info->call(*c);
  return true;
}

// Checks object, type, component and field in that order, so the exception names the first one
// missing.
FieldValue Runtime::field(const std::string& object, const std::string& component,
                          const std::string& fieldName) const {
  GameObject* o = world_->findAny(object);
  if (!o) throw std::out_of_range("no object '" + object + "'");
  const TypeInfo* t = world_->types().find(component);
  if (!t) throw std::out_of_range("no component type '" + component + "'");
  Component* c = t->findOn ? t->findOn(*o) : nullptr;
  if (!c) throw std::out_of_range("object '" + object + "' has no " + component);
  const FieldInfo* f = t->field(fieldName);
  if (!f) throw std::out_of_range(component + " has no field '" + fieldName + "'");
  return f->get(*c);
}

bool Runtime::logged(std::string_view line) const {
  return countLogged(line) > 0;
}
size_t Runtime::countLogged(std::string_view line) const {
  // Counts whole lines that are equal to the text; a line merely containing it does not count.
  return static_cast<size_t>(std::count(log_.begin(), log_.end(), line));
}

SceneCatalog Runtime::catalog() const {
  // The world's scene source: the scene files, or a test's fixtures.
  SceneSource* source = world_->sceneSource();
  SceneCatalog cat;
  if (!source) return cat;
  for (const std::string& name : source->buildList()) {
    std::unique_ptr<PreparedScene> scene = source->prepare(name);
    auto* doc = dynamic_cast<SceneDocument*>(scene.get());
    // Only SceneDocument scenes can be listed; other kinds add nothing to the catalog.
    if (!doc) continue;
    for (const std::string& o : doc->objectNames()) cat.add(o, doc->componentTypesOf(o));
    for (auto& [o, types] : doc->templateObjects()) cat.add(o, std::move(types));
    // Parent indices are local to a scene while cat.nodes spans all of them. With 50 nodes already
    // present, parent 3 becomes 53; roots stay at -1.
    const int base = static_cast<int>(cat.nodes.size());
    for (SceneOutlineNode& n : doc->outline()) {
      SceneCatalog::Node c{
          std::move(n.name), n.parent < 0 ? -1 : base + n.parent, n.isTemplate && n.parent < 0, {}};
      for (auto& comp : n.components)
        c.components.push_back({std::move(comp.type), std::move(comp.values)});
      cat.nodes.push_back(std::move(c));
    }
  }
  return cat;
}

}  // namespace ft
