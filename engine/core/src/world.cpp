/*
 * Runs the life of game objects: creation, copying, wake and enable callbacks, coroutines, timers,
 * destruction and scene changes, with step() driving one frame. Objects built between
 * beginConstruction() and endConstruction() are collected and woken together, so their callbacks
 * see a whole tree. Destruction goes in stages: a request is listed, flushDestroyed() delivers the
 * callbacks and kills the life tokens, and compact() frees the memory. A scene named with
 * loadScene() is loaded near the end of the step. The free functions at the end forward to the
 * current world.
 */
#include "core/world.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <stdexcept>

namespace ft {

namespace {
World* g_current = nullptr;
}

World::World() : types_(&TypeRegistry::global()) {
  previous_ = g_current;
  g_current = this;
  prefs_ = makeMemoryPrefs();
  registerCoreTypes(*types_);
}

World::~World() {
  // Objects go first: their OnDestroy may still reach the systems. The systems hear of
  // it as of any scene going away. Nothing is traced from here on.
  trace_ = TraceHub();
  for (auto& s : systems_) s->sceneUnloading();
  for (auto& o : objects_)
    if (!o->destroyed() && !o->transform().parent()) destroyNow(*o);
  for (auto& e : routines_)
    if (e->h) {
      auto h = e->h;
      e->h = {};
      h.destroy();
    }
  routines_.clear();
  timers_.clear();
  objects_.clear();
  templates_.clear();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

World* World::current() {
  return g_current;
}
void World::makeCurrent() {
  g_current = this;
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, Transform* parent) {
  auto o =
      std::unique_ptr<GameObject>(new GameObject(*this, nextObjectId_++, std::move(name), false));
  GameObject& ref = *o;
  ref.scene_ = generation_;
  // The parent link below is made directly, without setParent(), so hierarchyVersion_ stays as it
  // was. layout_ records the new object instead, and layoutVersion() adds the two.
  ++layout_;
  objects_.push_back(std::move(o));
  if (parent) {
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
  }
  if (constructionDepth_ > 0) {
    ref.constructing_ = true;
    constructing_.push_back(&ref);
  } else {
    ref.setActiveInHierarchy(ref.activeSelf_ &&
                             (!parent || parent->gameObject().activeInHierarchy()));
  }
  return ref;
}

GameObject& World::createTemplate(std::string name, Transform* parent) {
  auto o =
      std::unique_ptr<GameObject>(new GameObject(*this, nextObjectId_++, std::move(name), true));
  GameObject& ref = *o;
  ref.scene_ = generation_;
  templates_.push_back(std::move(o));
  if (parent) {
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
  }
  return ref;
}

void World::beginConstruction() {
  ++constructionDepth_;
}

void World::endConstruction() {
  // Only the outermost call goes on: at depth 2 it drops to 1 and returns. An unmatched call at
  // depth 0 is ignored, so the counter cannot go below zero.
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  std::vector<GameObject*> batch;
  batch.swap(constructing_);
  // Activity first, for the whole batch: a parent may come after its child.
  for (GameObject* o : batch) o->constructing_ = false;
  for (GameObject* o : batch) {
    bool active = true;
    // Reads activeSelf_ up the chain, not the parent's activeInHierarchy_, which may not be worked
    // out yet when the child comes first.
    for (Transform* t = o->transform_; t && active; t = t->parent())
      active = t->gameObject().activeSelf_;
    o->setActiveInHierarchy(active);
  }
  for (GameObject* o : batch) wake(*o);
}

// Behaviours enter the update lists in registration order, which is the order they run in. A
// component added to an object still under construction gets no Awake here; wake() delivers it
// once the batch is complete. Otherwise Awake and then OnEnable run before this returns.
void World::registerComponent(Component& c) {
  c.onAttached();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->order_ = nextOrder_++;
    behaviours_.push_back(b);
    if (b->hasUpdate_) updaters_.push_back(b);
    if (b->hasFixedUpdate_) fixedUpdaters_.push_back(b);
  }
  if (!c.owner_->constructing_) {
    c.awoken_ = true;
    c.Awake();
    if (!c.destroyed() && c.owner_->activeInHierarchy_) deliverEnable(c);
  }
}

void World::wake(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.awoken_ || c.destroyed()) continue;
    c.awoken_ = true;
    c.Awake();
    if (!c.destroyed() && o.activeInHierarchy_) deliverEnable(c);
  }
}

void World::deliverEnable(Component& c) {
  if (!c.enabled_ || c.enabledCalled_ || !c.awoken_ || c.destroyed() ||
      !c.owner_->activeInHierarchy_)
    return;
  // Set before the callback, so a nested enable during OnEnable does nothing. The flag also pairs
  // the calls: deliverDisable() sends OnDisable only after an OnEnable.
  c.enabledCalled_ = true;
  c.OnEnable();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) queueStart(*b);
}

void World::deliverDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

// An inactive parent passes false down even to children whose own activeSelf_ is set. Callbacks go
// only to objects whose state changes. Routines are cancelled on deactivation, not paused, so
// activating again does not resume them.
void World::propagateActive(GameObject& o, bool parentActive) {
  bool now = parentActive && o.activeSelf_;
  if (now != o.activeInHierarchy_) {
    o.setActiveInHierarchy(now);
    ++activity_;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (now) {
        deliverEnable(c);
      } else {
        deliverDisable(c);
        if (c.routines_) stopRoutinesOf(c);
      }
    }
  }
  for (size_t i = 0; i < o.transform_->children_.size(); ++i)
    propagateActive(o.transform_->children_[i]->gameObject(), now);
}

void World::queueStart(Behaviour& b) {
  if (b.started_ || b.startQueued_) return;
  b.startQueued_ = true;
  startQueue_.push_back(&b);
}

// Walks by index because a Start may enable more behaviours and grow the queue; those are handled
// in this same pass. One that is inactive now leaves the queue unstarted, with startQueued_
// cleared so the next deliverEnable() can queue it again.
void World::runStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    b->startQueued_ = false;
    if (b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
  startQueue_.clear();
}

namespace {
// Redirects references that point inside the copied tree, going into nested arrays. A pointer
// missing from the maps stays as it is: null stays null, and a reference to an outside object or a
// left-out child still names the original.
void remap(FieldValue& v, const std::map<const GameObject*, GameObject*>& objs,
           const std::map<const Component*, Component*>& comps) {
  if (auto* r = std::get_if<RefValue>(&v.v)) {
    if (auto it = objs.find(r->object); it != objs.end()) r->object = it->second;
    if (auto it = comps.find(r->component); it != comps.end()) r->component = it->second;
  } else if (auto* a = std::get_if<FieldArray>(&v.v)) {
    for (auto& e : *a) remap(e, objs, comps);
  }
}
}  // namespace

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
  return copyTree(original, parent, {});
}

// Works in two passes because a field may refer to an object later in the tree: the maps must be
// full before any value is copied. The enclosing construction keeps the copies asleep until their
// fields are set.
GameObject& World::copyTree(const GameObject& original, Transform* parent,
                            const std::vector<const GameObject*>& leaveOut) {
  beginConstruction();
  std::map<const GameObject*, GameObject*> objs;
  std::map<const Component*, Component*> comps;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Pass 1: the object tree and empty components.
  auto cloneTree = [&](auto& self, const GameObject& src, Transform* into) -> GameObject& {
    GameObject& dst = createObject(src.name(), into);
    dst.tag_ = src.tag_;
    dst.activeSelf_ = src.activeSelf_;
    const Transform& st = *src.transform_;
    dst.transform_->localPos_ = st.localPos_;
    dst.transform_->localRot_ = st.localRot_;
    dst.transform_->localScale_ = st.localScale_;
    objs[&src] = &dst;
    comps[src.transform_] = dst.transform_;
    // A crowd's copies are made once and kept: lists of exactly their size.
    dst.components_.reserve(src.components_.size());
    dst.transform_->children_.reserve(st.children_.size());
    for (size_t i = 1; i < src.components_.size(); ++i) {
      const Component& sc = *src.components_[i];
      if (sc.destroyed()) continue;
      const TypeInfo* ti = types_->of(sc);
      if (!ti || !ti->add) {
        log_.write("instantiate: component type " + std::string(typeid(sc).name()) +
                   " is not registered and was not copied");
        continue;
      }
      Component* dc = ti->add(dst);
      dc->enabled_ = sc.enabled_;
      comps[&sc] = dc;
      pairs.emplace_back(&sc, dc);
    }
    for (Transform* ch : st.children_)
      if (std::find(leaveOut.begin(), leaveOut.end(), &ch->gameObject()) == leaveOut.end())
        self(self, ch->gameObject(), dst.transform_);
    return dst;
  };
  GameObject& root = cloneTree(cloneTree, original, parent);
  root.copyIndex_ = ++copyCounts_[root.name()];
  if (trace_.on()) trace_.emit("create " + root.name() + "#" + std::to_string(root.copyIndex_));
  // Pass 2: field values, with references inside the tree pointing at the copies.
  for (auto& [src, dst] : pairs) {
    const TypeInfo* ti = types_->of(*src);
    for (const FieldInfo& f : ti->fields) {
      FieldValue v = f.get(*src);
      remap(v, objs, comps);
      f.set(*dst, v);
    }
  }
  // The poses were written straight into the fields, and markDirty() stops early at a transform
  // that is dirty already. Clearing the flag makes it run in full for the root.
  root.transform_->dirty_ = false;
  root.transform_->markDirty();
  endConstruction();
  return root;
}

void World::watchTransform(Transform& t) {
  t.watcher_ = this;
}

void World::noteWatchedMove(const Transform& t) {
  // A crowd of a few thousand walking bodies lists a few each per frame; a world whose
  // watcher does not take them (paused physics) stops listing at the cap.
  constexpr size_t kCap = 16384;
  if (watchedOverflow_) return;
  if (watchedMoves_.size() >= kCap) {
    watchedOverflow_ = true;
    watchedMoves_.clear();
    return;
  }
  watchedMoves_.push_back(&t);
}

// Hands over the moves since the last call and takes out's old storage for the next batch. False
// means the cap was passed: the list was thrown away, so out is empty although transforms did
// move.
bool World::takeWatchedMoves(std::vector<const Transform*>& out) {
  out.clear();
  out.swap(watchedMoves_);
  const bool whole = !watchedOverflow_;
  watchedOverflow_ = false;
  return whole;
}

GameObject& World::instantiate(const GameObject& original, Vec3 pos, Quat rot, Transform* parent) {
  return instantiate(original, pos, rot, {}, parent);
}

GameObject& World::instantiate(const GameObject& original, Vec3 pos, Quat rot,
                               const std::vector<const GameObject*>& leaveOut, Transform* parent) {
  // Place before waking so Awake sees the final pose.
  beginConstruction();
  // The endConstruction() inside copyTree() only lowers the depth, so nothing wakes until the pose
  // below is set.
  GameObject& o = copyTree(original, parent, leaveOut);
  o.transform().setPosition(pos);
  o.transform().setRotation(rot);
  endConstruction();
  return o;
}

// Only asks for destruction; flushDestroyed() carries it out. A delay of 2 at time 5 makes a timer
// due at 7 in scaled time, so it stands still while the time scale is 0. The timer holds the
// object's weak life token, and runTimers() drops it if the object has gone by then.
void World::destroy(GameObject& o, float delay) {
  if (o.destroyed() || o.template_) return;
  if (delay > 0) {
    GameObject* p = &o;
    timers_.push_back(Timer{o.lifeToken().weak(), time_.time + delay, time_.frameCount,
                            [this, p] { destroy(*p); }, nullptr});
    return;
  }
  if (o.destroyPending_) return;
  o.destroyPending_ = true;
  pendingDestroy_.push_back(&o);
}

void World::destroy(Component& c) {
  if (c.destroyed() || dynamic_cast<Transform*>(&c)) return;
  pendingComponentDestroy_.push_back(&c);
}

void World::dontDestroyOnLoad(GameObject& o) {
  // The mark goes on the root because unloadScene() tests only roots, so the whole tree that o
  // belongs to is kept.
  o.transform().root()->gameObject().persistentRoot_ = true;
}

void World::destroyNow(GameObject& o) {
  if (o.destroyed()) return;
  o.destroyPending_ = true;
  ++Transform::hierarchyVersion_;
  // Copies going with their scene are not listed: the scene load says it.
  if (o.copyIndex_ && !unloading_ && trace_.on())
    trace_.emit("destroy " + o.name() + "#" + std::to_string(o.copyIndex_));
  // Children first, so a parent's OnDestroy still sees a consistent tree above it.
  while (!o.transform_->children_.empty()) destroyNow(o.transform_->children_.back()->gameObject());
  // Gone before its batch woke: the batch must not wake it.
  if (o.constructing_) std::erase(constructing_, &o);
  bool wasActive = o.activeInHierarchy_;
  o.setActiveInHierarchy(false);
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (wasActive) deliverDisable(c);
    if (c.routines_) stopRoutinesOf(c);
  }
  // A separate loop: OnDisable goes out across the object before the first OnDestroy, and the life
  // tokens die only after both loops, so siblings can still be used in the callbacks.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.awoken_ && !c.destroyed()) c.OnDestroy();
    if (!c.destroyed()) c.onDetached();
  }
  for (auto& c : o.components_) c->life_.kill();
  o.life_.kill();
  if (Transform* p = o.transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o.transform_), sib.end());
    o.transform_->parent_ = nullptr;
  }
  needsCompact_ = true;
}

void World::flushDestroyed() {
  // Both loops go by index, since an OnDestroy may ask for more destruction; requests added to the
  // list being walked are handled in the same flush.
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
    Component& c = *pendingComponentDestroy_[i];
    if (c.destroyed()) continue;
    deliverDisable(c);
    if (c.routines_) stopRoutinesOf(c);
    if (c.awoken_) c.OnDestroy();
    c.onDetached();
    c.life_.kill();
    needsCompact_ = true;
  }
  pendingComponentDestroy_.clear();
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) destroyNow(*pendingDestroy_[i]);
  pendingDestroy_.clear();
}

void World::compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // These lists hold plain pointers to components that the objects own, so they are filtered
  // first; once the components are freed, b->destroyed() would read dead memory.
  std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed(); });
  std::erase_if(updaters_, [](Behaviour* b) { return b->destroyed(); });
  std::erase_if(fixedUpdaters_, [](Behaviour* b) { return b->destroyed(); });
  std::erase_if(startQueue_, [](Behaviour* b) { return b->destroyed(); });
  for (auto& o : objects_)
    if (!o->destroyed()) std::erase_if(o->components_, [](auto& c) { return c->destroyed(); });
  std::erase_if(objects_, [](auto& o) { return o->destroyed(); });
  std::erase_if(templates_, [](auto& o) { return o->destroyed(); });
}

GameObject* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* World::findAny(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyed()) out.push_back(o.get());
  return out;
}

uint64_t World::layoutVersion() const {
  return layout_ + Transform::hierarchyVersion();
}

size_t World::objectCount() const {
  return static_cast<size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed(); }));
}

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() {
  throw;
}

// Takes over the coroutine and runs it up to its first suspension before returning. A result of 0
// means it never ran; a routine that finishes at once still gets an id. The entry is held by
// pointer, so ref stays valid if the body starts more routines and routines_ grows.
RoutineId World::startRoutine(Component& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return 0;
  if (owner.destroyed() || !owner.gameObject().activeInHierarchy() ||
      owner.gameObject().isTemplate()) {
    h.destroy();  // as on an inactive object: the routine never runs
    return 0;
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->h = h;
  e->owner = &owner;
  e->ownerLife = owner.lifeToken().weak();
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  ++owner.routines_;
  RoutineId id = ref.id;
  resume(ref);
  return id;
}

void World::resume(RoutineEntry& e) {
  // While this is set, stopRoutine() only marks the entry, because a coroutine cannot be destroyed
  // from inside its own running body. scheduleAfterSuspend() does it once control is back.
  e.running = true;
  try {
    e.h.resume();
  } catch (...) {
    e.running = false;
    e.cancelled = true;
    scheduleAfterSuspend(e);
    throw;
  }
  e.running = false;
  ++stats_.routinesResumed;
  scheduleAfterSuspend(e);
}

// Ends the routine if it is done or cancelled, or else works out when it may run again. A wait of
// 0.5 seconds begun in frame 10 at time 2.0 is due at 2.5 and not before frame 11, so even a zero
// wait lasts until the next frame.
void World::scheduleAfterSuspend(RoutineEntry& e) {
  if (!e.h) return;
  if (e.cancelled || e.h.done()) {
    auto h = e.h;
    e.h = {};  // out of the scheduler before its destructors run
    if (e.ownerLife.alive() && e.owner->routines_) --e.owner->routines_;
    h.destroy();
    return;
  }
  auto& p = e.h.promise();
  e.wait = p.wait;
  e.dueFrame = time_.frameCount + 1;
  if (p.wait == Routine::Wait::Seconds)
    e.due = time_.time + p.seconds;
  else if (p.wait == Routine::Wait::Realtime)
    e.due = time_.unscaledTime + p.seconds;
}

void World::stopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id && e->h) {
      e->cancelled = true;
      if (!e->running) scheduleAfterSuspend(*e);
      return;
    }
}

void World::stopRoutinesOf(const Component& owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.h && e.owner == &owner && !e.cancelled) {
      e.cancelled = true;
      if (!e.running) scheduleAfterSuspend(e);
    }
  }
}

size_t World::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](auto& e) { return e->h && !e->cancelled; }));
}

void World::runRoutines() {
  // Times are sums of many small steps, so one that lands just short of the due time, such as
  // 0.9999999 for 1, still counts.
  constexpr double kEps = 1e-6;
  // Routines started during the pass lie beyond n and have already run to their first suspension.
  // Finished entries are erased only after the loop, so the indices hold.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.h || e.cancelled || e.running) continue;
    if (!e.ownerLife.alive()) {
      e.cancelled = true;
      scheduleAfterSuspend(e);
      continue;
    }
    if (time_.frameCount < e.dueFrame) continue;
    bool due = true;
    if (e.wait == Routine::Wait::Seconds)
      due = time_.time + kEps >= e.due;
    else if (e.wait == Routine::Wait::Realtime)
      due = time_.unscaledTime + kEps >= e.due;
    if (due) resume(e);
  }
  std::erase_if(routines_, [](auto& e) { return !e->h; });
}

// Runs a registered operation by name in a later frame, even with a delay of 0; a negative delay
// counts as 0. An unknown type or operation is logged and nothing is queued.
void World::invoke(Component& c, std::string_view op, float delay) {
  const TypeInfo* ti = types_->of(c);
  const OpInfo* info = ti ? ti->op(op) : nullptr;
  if (!info) {
    log_.write("invoke: " + std::string(ti ? ti->name : "unregistered type") +
               " has no operation " + std::string(op));
    return;
  }
  Component* p = &c;
  auto fn = info->call;
  timers_.push_back(Timer{c.lifeToken().weak(), time_.time + std::max(0.0f, delay),
                          time_.frameCount, [p, fn] { fn(*p); }, &c});
}

// Entries are emptied, not erased, because a timer may call this while runTimers() walks the list.
// Delayed destruction has no owner set and is left alone.
void World::cancelInvokes(const Component& c) {
  for (auto& t : timers_)
    if (t.owner == &c) t.fn = nullptr;
}

void World::runTimers() {
  constexpr double kEps = 1e-6;
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!timers_[i].fn) continue;
    if (!timers_[i].life.alive()) {
      timers_[i].fn = nullptr;
      continue;
    }
    if (time_.frameCount <= timers_[i].afterFrame || time_.time + kEps < timers_[i].due) continue;
    auto fn = std::move(timers_[i].fn);
    timers_[i].fn = nullptr;
    fn();  // may add timers: timers_ may reallocate, so nothing is held across the call
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.fn; });
}

// ---------------------------------------------------------------- frame

namespace {
// The behaviours lie apart on the heap and a crowd's are quick to run: ask for the first
// two cache lines of the one a few places ahead, so its misses overlap with this one's work.
void prefetchAhead(const std::vector<Behaviour*>& list, size_t i) {
  constexpr size_t kAhead = 8;
  if (i + kAhead >= list.size()) return;
  const char* p = reinterpret_cast<const char*>(list[i + kAhead]);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
}
}  // namespace

void World::setFixedDeltaTime(float seconds) {
  // The isfinite test is needed for NaN, which would slip through both comparisons.
  if (!std::isfinite(seconds) || seconds <= 0 || seconds > time_.maxDeltaTime)
    throw std::invalid_argument("fixed step: " + std::to_string(seconds) +
                                " s is not a positive number of seconds up to the frame cap (" +
                                std::to_string(time_.maxDeltaTime) + " s)");
  time_.fixedDeltaTime = seconds;
}

void World::step(float unscaledDt) {
  // A 2 second hitch under a cap of 0.25 advances the game by 0.25. unscaledTime takes the capped
  // value too, so realtime waits follow it and not the wall clock.
  float u = std::clamp(unscaledDt, 0.0f, time_.maxDeltaTime);
  time_.unscaledDeltaTime = u;
  time_.unscaledTime += u;
  time_.deltaTime = u * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  input_.beginFrame();
  std::vector<InputEvent> events;
  // Events that arrive while these are handled wait for the next step. What a system consumes in
  // captureInput() never reaches input_ or the objects; taps on objects are delivered last.
  events.swap(pendingInput_);
  for (auto& s : systems_) s->captureInput(events);
  std::erase_if(events, [](const InputEvent& e) { return e.consumed; });
  for (const InputEvent& e : events) input_.apply(e);
  for (auto& s : systems_) s->input(events);
  for (InputEvent& e : events) {
    if (e.consumed || e.kind != InputEvent::Kind::TapObject) continue;
    if (GameObject* o = find(e.target)) {
      for (Behaviour* b : o->getComponents<Behaviour>())
        if (b->isActiveAndEnabled()) b->OnPointerDown();
      e.consumed = true;
    }
  }

  // Starts run here and again before Update, so a behaviour enabled in a fixed step gets its Start
  // before its first Update. One enabled during Update waits for the next step.
  runStarts();
  time_.fixedAccumulator += time_.deltaTime;
  const float fdt = time_.fixedDeltaTime;
  // One more than a full capped frame needs: a cap of 0.25 and a step of 0.1 give 3 + 1 = 4. At a
  // time scale of 4 that frame brings 1.0; four steps leave about 0.6, which is dropped below.
  const int maxSteps = static_cast<int>(std::ceil(time_.maxDeltaTime / fdt)) + 1;
  for (int steps = 0; time_.fixedAccumulator + 1e-7 >= fdt && steps < maxSteps; ++steps) {
    time_.fixedAccumulator -= fdt;
    time_.inFixedStep = true;
    for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
      prefetchAhead(fixedUpdaters_, i);
      Behaviour* b = fixedUpdaters_[i];
      if (b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    }
    for (auto& s : systems_) s->fixedStep(fdt);
    time_.inFixedStep = false;
    ++stats_.fixedSteps;
  }
  if (time_.fixedAccumulator > fdt) time_.fixedAccumulator = 0;  // dropped steps: don't spiral

  runStarts();
  for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
    prefetchAhead(updaters_, i);
    Behaviour* b = updaters_[i];
    if (b->started_ && b->isActiveAndEnabled()) b->Update();
  }
  for (auto& s : systems_) s->update(time_.deltaTime);

  runRoutines();
  runTimers();
  flushDestroyed();
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    // Cleared before the load, so a scene asked for by the new scene's Awake is kept for the next
    // step.
    pendingScene_.reset();
    performSceneLoad(name);
  }
  compact();
  for (auto& s : systems_) s->endFrame();
}

// ---------------------------------------------------------------- scenes

void World::loadScene(std::string name) {
  pendingScene_ = std::move(name);
}

bool World::loadScene(int buildIndex) {
  std::vector<std::string> list = source_ ? source_->buildList() : std::vector<std::string>{};
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
    log_.write("scene load refused: no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  loadScene(list[static_cast<size_t>(buildIndex)]);
  return true;
}

int World::sceneBuildIndex() const {
  if (!source_) return -1;
  auto list = source_->buildList();
  auto it = std::find(list.begin(), list.end(), sceneName_);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void World::unloadScene() {
  unloading_ = true;
  for (auto& s : systems_) s->sceneUnloading();
  // By index, because an OnDestroy may create objects and grow objects_; the loop then reaches
  // those as well. Testing roots is enough, since destroyNow() takes the children along.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.destroyed() && !o.transform_->parent_ && !o.persistentRoot_) destroyNow(o);
  }
  ++Transform::hierarchyVersion_;
  for (auto& t : templates_) t->life_.kill();
  for (auto& t : templates_)
    for (auto& c : t->components_) c->life_.kill();
  pendingDestroy_.clear();
  needsCompact_ = true;
  compact();
  unloading_ = false;
  copyCounts_.clear();
}

void World::performSceneLoad(const std::string& name) {
  if (!source_) {
    log_.write("scene load refused: no scene source for \"" + name + "\"");
    return;
  }
  std::unique_ptr<PreparedScene> scene;
  try {
    // Preparing comes before anything is torn down, so a SceneError here leaves the present scene
    // running.
    scene = source_->prepare(name);
  } catch (const SceneError& e) {
    log_.write(std::string("scene load failed: ") + e.what());
    return;
  }
  flushDestroyed();
  unloadScene();
  // Raised before build() because createObject() stamps it on each new object. The name is set
  // early too, so an Awake in the new scene already reads it.
  ++generation_;
  sceneName_ = name;
  beginConstruction();
  scene->build(*this);
  endConstruction();
  for (auto& f : loadedHooks_) f(name);
}

// Loads at once and lets SceneError reach the caller. An earlier loadScene() request is dropped,
// but one made by the new scene's Awake is kept, since the reset comes before the build. The
// second flush carries out what those callbacks asked to destroy before the hooks run.
void World::loadSceneNow(const std::string& name) {
  if (!source_) throw SceneError("no scene source for \"" + name + "\"");
  std::unique_ptr<PreparedScene> scene = source_->prepare(name);  // throws, nothing touched
  flushDestroyed();
  unloadScene();
  ++generation_;
  sceneName_ = name;
  pendingScene_.reset();
  beginConstruction();
  scene->build(*this);
  endConstruction();
  flushDestroyed();
  compact();
  for (auto& f : loadedHooks_) f(name);
}

// ---------------------------------------------------------------- facades

namespace {
World& cur() {
  // Needs a current world: with none, this dereferences null.
  return *World::current();
}
}  // namespace

namespace Time {
float deltaTime() {
  const TimeState& t = cur().time();
  // Inside FixedUpdate this gives the fixed step, so the same movement code works in both kinds of
  // update.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledDeltaTime() {
  return cur().time().unscaledDeltaTime;
}
float time() {
  return static_cast<float>(cur().time().time);
}
float unscaledTime() {
  return static_cast<float>(cur().time().unscaledTime);
}
float timeScale() {
  return cur().time().timeScale;
}
void setTimeScale(float s) {
  cur().setTimeScale(s);
}
float fixedDeltaTime() {
  return cur().time().fixedDeltaTime;
}
void setFixedDeltaTime(float seconds) {
  cur().setFixedDeltaTime(seconds);
}
uint64_t frameCount() {
  return cur().time().frameCount;
}
}  // namespace Time

namespace Prefs {
int getInt(std::string_view key) {
  return cur().prefs().getInt(key);
}
void setInt(std::string_view key, int value) {
  try {
    cur().prefs().setInt(key, value);
  } catch (const PrefsError& e) {
    // The game raises nothing; a write that did not land is said out loud instead.
    cur().logHub().write(std::string("progress not saved: ") + e.what());
  }
}
bool hasKey(std::string_view key) {
  return cur().prefs().hasKey(key);
}
}  // namespace Prefs

namespace SceneManager {
void LoadScene(const std::string& name) {
  cur().loadScene(name);
}
void LoadScene(int buildIndex) {
  cur().loadScene(buildIndex);
}
const std::string& activeSceneName() {
  return cur().sceneName();
}
}  // namespace SceneManager

namespace Application {
void Quit() {
  cur().quit();
}
}  // namespace Application

namespace Screen {
void setNeverSleep(bool v) {
  cur().setScreenNeverSleeps(v);
}
}  // namespace Screen

}  // namespace ft
