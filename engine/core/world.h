// The world: owns every object, runs the frame loop, time, routines, scenes,
// stored settings, the log, the random source and the input state.
//
//   World w;                                   // becomes World::current()
//   w.setPrefs(makeMemoryPrefs());
//   GameObject& o = w.createObject("Clock");
//   o.addComponent<Clock>();
//   for (int i = 0; i < 60; ++i) w.step(1.0f / 60);
//
// One frame (step): input events (captured by a modal screen, else applied, then seen
// by each system); Starts due; fixed steps for the elapsed scaled
// time (FixedUpdates, then each system's fixedStep: physics and its callbacks);
// Starts due; Updates; each system's update (animation, particles, sound);
// routines and delayed calls whose wait is over; late destruction; a pending
// scene load; each system's endFrame. Within a step objects run in creation order.
// Engine services plug in as Systems; the game reaches them through world().system<T>().
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/input.h"
#include "core/log.h"
#include "core/prefs.h"
#include "core/random.h"
#include "core/reflect.h"
#include "core/routine.h"
#include "core/scene.h"
#include "core/trace.h"
#include "core/transform.h"

namespace ft {

// Where a system runs among the others, in every pass of a frame (input, fixed steps,
// updates, end of frame): lower first, systems of one order in the order they were
// added. The engine's own run in this order whatever order they are installed in.
enum class SystemOrder : int {
  View = 0,       // lists only
  Ui = 100,       // widgets take a press before colliders do
  Physics = 200,  // the collider pick; navigation in its update
  Anim = 300,
  Audio = 400,
  Fx = 500,
  Platform = 600,  // ads and notices; their canvas follows the frame's game code
  Game = 1000,     // the default: after the engine's own
};

class System {
 public:
  virtual ~System() = default;
  virtual SystemOrder order() const { return SystemOrder::Game; }
  // Sees this frame's input events before the world applies them. An event consumed here
  // (a modal screen takes it) changes no input state and reaches no other system.
  virtual void captureInput(std::vector<InputEvent>&) {}
  // Sees this frame's input events after the world applied them; may consume them.
  virtual void input(std::vector<InputEvent>&) {}
  virtual void fixedStep(float /*dt*/) {}
  virtual void update(float /*dt*/) {}
  virtual void endFrame() {}
  // Called before a scene's objects are destroyed (also before the world's own).
  virtual void sceneUnloading() {}
};

struct TimeState {
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maxDeltaTime = 1.0f / 3.0f;  // unscaled frame time is capped here
  uint64_t frameCount = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

struct FrameStats {
  uint64_t fixedSteps = 0;
  uint64_t routinesResumed = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  // The world the static facades (Time, Prefs, SceneManager, Random, Input) use.
  void makeCurrent();

  // ---- objects
  GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Clones `original` and its children (fields copied through the type registry;
  // references inside the copied tree point at the copies). Works on templates
  // (prefabs) and on live objects.
  GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original, Vec3 pos, Quat rot,
                          Transform* parent = nullptr);
  // The same, leaving out the subtrees rooted at `leaveOut` (objects of the original's
  // tree): references to them keep pointing at the originals, for the copy to fill in
  // later (a crowd figure copies only the look it picks).
  GameObject& instantiate(const GameObject& original, Vec3 pos, Quat rot,
                          const std::vector<const GameObject*>& leaveOut,
                          Transform* parent = nullptr);
  // Destroys at the end of this frame (or after `delay` seconds of scaled time).
  void destroy(GameObject& o, float delay = 0);
  void destroy(Component& c);
  // Keeps a root object (and its children) alive across scene loads.
  void dontDestroyOnLoad(GameObject& o);

  // Active objects only, as the game expects; the *Any forms include inactive ones.
  GameObject* find(std::string_view name) const;
  GameObject* findAny(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType() const {
    for (auto& o : objects_)
      if (!o->destroyed() && o->activeInHierarchy())
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
  }
  // Bumped whenever an object is made, renamed, retagged or moved in the tree, or a scene loads:
  // a lookup cached by name or path stays valid while this holds still.
  uint64_t layoutVersion() const;
  // Bumped whenever an object's activity in the hierarchy changes.
  uint64_t activityVersion() const { return activity_; }
  // Calls f(GameObject&) for every live, non-template object in creation order.
  template <class F>
  void forEachObject(F&& f) const {
    for (auto& o : objects_)
      if (!o->destroyed()) f(*o);
  }
  // Every live, non-template object in creation order.
  std::vector<GameObject*> objects() const;
  size_t objectCount() const;

  // Objects created between begin and end get their Awake/OnEnable only at end,
  // all of them before any Start. Templates never wake.
  void beginConstruction();
  void endConstruction();
  GameObject& createTemplate(std::string name, Transform* parent = nullptr);

  // ---- frame loop
  void step(float unscaledDt);
  const TimeState& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  // The physics rate: seconds of scaled time per fixed step (0.02 s unless set). A step
  // longer than the frame cap would let a slow frame skip time, so it is refused too.
  // Throws std::invalid_argument for a step that is not a positive number up to the cap.
  void setFixedDeltaTime(float seconds);
  const FrameStats& stats() const { return stats_; }

  // ---- input
  void queueInput(InputEvent e) { pendingInput_.push_back(std::move(e)); }
  const InputState& input() const { return input_; }
  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 s) { screen_ = s; }
  bool screenNeverSleeps() const { return neverSleep_; }
  void setScreenNeverSleeps(bool v) { neverSleep_ = v; }

  // ---- scenes
  void setSceneSource(SceneSource* s) { source_ = s; }
  SceneSource* sceneSource() const { return source_; }
  // Requests a load at the end of this frame; code after the request still runs.
  void loadScene(std::string name);
  bool loadScene(int buildIndex);
  // Loads now (between frames): used by the app and tests to open the first scene.
  // Throws SceneError and leaves the running scene as it was when the scene is bad.
  void loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneBuildIndex() const;
  int sceneGeneration() const { return generation_; }
  const std::optional<std::string>& pendingScene() const { return pendingScene_; }
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // Observers of completed loads (the trace marks them).
  void onSceneLoaded(std::function<void(const std::string&)> f) {
    loadedHooks_.push_back(std::move(f));
  }

  // ---- services
  void setPrefs(std::unique_ptr<PrefsStore> p) { prefs_ = std::move(p); }
  PrefsStore& prefs() { return *prefs_; }
  LogHub& logHub() { return log_; }
  TraceHub& trace() { return trace_; }
  RandomSource& random() { return random_; }
  TypeRegistry& types() { return *types_; }
  void setTypes(TypeRegistry& r) { types_ = &r; }

  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systemsByType_[typeid(T)] = s.get();
    auto at = std::upper_bound(systems_.begin(), systems_.end(), ref.order(),
                               [](SystemOrder o, const std::unique_ptr<System>& x) {
                                 return static_cast<int>(o) < static_cast<int>(x->order());
                               });
    systems_.insert(at, std::move(s));
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(typeid(T));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- watched transforms
  // A mirror that keeps something per transform (a physics body) watches those
  // transforms: each change of their version is listed, so the mirror visits only the
  // ones that moved. A transform may be listed twice, or after it went away (the list
  // is for looking up, not for reading the transforms). Returns false, listing nothing,
  // when more changes came than the list keeps: then any watched transform may have
  // moved.
  void watchTransform(Transform& t);
  bool takeWatchedMoves(std::vector<const Transform*>& out);

  // ---- routines (Component::startRoutine forwards here)
  RoutineId startRoutine(Component& owner, Routine r);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Component& owner);
  size_t routineCount() const;
  void invoke(Component& c, std::string_view op, float delay);
  void cancelInvokes(const Component& c);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void noteWatchedMove(const Transform& t);
  std::vector<const Transform*> watchedMoves_;
  bool watchedOverflow_ = false;

  struct RoutineEntry {
    RoutineId id;
    Routine::Handle h;
    Component* owner;
    WeakLife ownerLife;
    double due = 0;  // scaled or unscaled time, by wait kind
    uint64_t dueFrame = 0;
    Routine::Wait wait = Routine::Wait::None;
    bool cancelled = false;
    bool running = false;
  };
  struct Timer {
    WeakLife life;
    double due;
    uint64_t afterFrame;
    std::function<void()> fn;
    const Component* owner;  // for cancelInvokes; null for delayed destroys
  };

  void registerComponent(Component& c);
  void wake(GameObject& o);
  void propagateActive(GameObject& o, bool parentActive);
  void deliverEnable(Component& c);
  void deliverDisable(Component& c);
  void queueStart(Behaviour& b);
  void runStarts();
  void resume(RoutineEntry& e);
  void scheduleAfterSuspend(RoutineEntry& e);
  void runRoutines();
  void runTimers();
  GameObject& copyTree(const GameObject& original, Transform* parent,
                       const std::vector<const GameObject*>& leaveOut);
  void destroyNow(GameObject& o);
  void flushDestroyed();
  void compact();
  void performSceneLoad(const std::string& name);
  void unloadScene();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::vector<Behaviour*> behaviours_;
  // The behaviours whose type has an Update / a FixedUpdate, in creation order: a step
  // walks only these (a crowd of figures with no FixedUpdate costs the fixed steps nothing).
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> fixedUpdaters_;
  std::vector<Behaviour*> startQueue_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<GameObject*> constructing_;
  int constructionDepth_ = 0;
  bool needsCompact_ = false;
  uint64_t nextObjectId_ = 1;
  size_t nextOrder_ = 0;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<Timer> timers_;

  TimeState time_;
  FrameStats stats_;
  InputState input_;
  std::vector<InputEvent> pendingInput_;
  Vec2 screen_{1280, 720};
  bool neverSleep_ = false;

  SceneSource* source_ = nullptr;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  int generation_ = 0;
  bool quit_ = false;
  std::vector<std::function<void(const std::string&)>> loadedHooks_;

  std::unique_ptr<PrefsStore> prefs_;
  LogHub log_;
  TraceHub trace_;
  std::map<std::string, uint32_t, std::less<>> copyCounts_;  // per name, since the scene loaded
  bool unloading_ = false;
  uint64_t layout_ = 0;
  uint64_t activity_ = 0;
  RandomSource random_;
  TypeRegistry* types_;

  std::vector<std::unique_ptr<System>> systems_;
  std::map<std::type_index, System*> systemsByType_;
  World* previous_ = nullptr;
};

// Static facades over World::current(), named as the game's behaviours use them.
namespace Time {
float deltaTime();  // scaled; the fixed step inside FixedUpdate
float unscaledDeltaTime();
float time();
float unscaledTime();
float timeScale();
void setTimeScale(float s);
float fixedDeltaTime();
void setFixedDeltaTime(float seconds);
uint64_t frameCount();
}  // namespace Time

namespace Prefs {
int getInt(std::string_view key);
void setInt(std::string_view key, int value);
bool hasKey(std::string_view key);
}  // namespace Prefs

namespace SceneManager {
void LoadScene(const std::string& name);
void LoadScene(int buildIndex);
const std::string& activeSceneName();
}  // namespace SceneManager

namespace Application {
void Quit();
}

namespace Screen {
void setNeverSleep(bool v);
}

}  // namespace ft
