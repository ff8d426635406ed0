// Private to the physics module: the Bullet world and our bookkeeping around it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "physics/character_controller.h"
#include "physics/colliders.h"
#include "physics/nav_mesh_agent.h"
#include "physics/physics_system.h"
#include "physics/rigidbody.h"
#include "trigger_volume.h"

namespace ft::physics_detail {

enum class BodyKind : uint8_t { Static, Rigid, Trigger, Character };

// Local pose of one transform between a compound part and its body's object.
struct LinkPose {
  Transform* t;
  Vec3 pos;
  Quat rot;
  Vec3 scale;
};

struct Part {
  Collider* collider;
  std::vector<LinkPose> chain;  // from the collider's transform up to the body's (exclusive)
};

// The fields the per-step loops read for every body of a crowd (the sync's "did it
// move", the trigger scan's side of a pair) come first, in one cache line.
struct alignas(64) Body {
  uint64_t id = 0;
  Transform* transform = nullptr;  // object's, kept for the per-step loops
  // The origin of the pose our code last gave Bullet: the trigger scan reads it here
  // rather than from Bullet's object.
  btVector3 origin{0, 0, 0};
  std::unique_ptr<btCollisionObject> co;
  uint32_t lastVersion = 0;  // the transform's version at its last sync
  // Moves on with every pose or shape Bullet is given for this body by our code. A body
  // the simulation moves (dynamic) changes pose without it.
  uint32_t poseSerial = 0;
  BodyKind kind = BodyKind::Static;
  bool dead = false;
  bool inWorld = false;
  bool shapeDirty = true;
  bool hasVersion = false;
  // Kept here so the sync and the trigger scan need not visit the parts and the shape:
  // a part sits below the body's transform, and the shape holds its own origin (sphere,
  // capsule, box, cylinder).
  bool chained = false;
  bool centredShape = false;
  bool dynamic = false;  // isDynamic() as of its last build (a kinematic switch rebuilds)
  // Its place in the bodies' list, which is in creation order as the ids are: sorting by
  // places is sorting by ids.
  uint32_t slot = 0;

  // The second line: what the kinematic save, the trigger scan and the pair filter read
  // of a moved body, with the step counters that list it once a step.
  btRigidBody* rb = nullptr;       // co as a rigid body (Rigid, Character)
  uint32_t savedAt = 0;            // the kinematic save that last set its velocities
  uint32_t postedFor = 0;          // the kinematic save it is listed for (listed once)
  uint32_t scanListed = 0;         // the trigger scan it is listed as moved for
  uint32_t syncRound = 0;          // the last sync that looked at it
  GameObject* self = nullptr;      // bodies with the same self never meet (one compound, its CC)
  Rigidbody* rigidbody = nullptr;  // Rigid: the body; Trigger: the Rigidbody it rides on
  std::vector<Part> parts;         // Static/Trigger: exactly one

  GameObject* object = nullptr;  // its transform drives the body
  CharacterController* controller = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  Vec3 builtScale;
  // Rigid: the lone shape sits at this pose relative to the object (no compound).
  btTransform shapeOffset = btTransform::getIdentity();
  bool offsetShape = false;
  // Rigid: the rotation its last pose was made for, and that pose with no origin.
  mutable bool turnKnown = false;
  mutable Quat turnFor;
  mutable btTransform turn;
  // The broadphase bounds match the current pose (kinematic bodies: the step skips them).
  bool boundsFresh = false;
  // Kinematic: the broadphase holds these bounds, with room around the shape so that a
  // body walking a few centimetres a frame changes them only every few frames.
  bool hasSlack = false;
  btVector3 slackLo, slackHi;
  btVector3 slackOrigin;  // the pose the bounds were made for
  btMatrix3x3 slackBasis;
  int group = 0;                     // its filter group while in the world
  float ccRadius = 0, ccHeight = 0;  // Character: the capsule the shape was built for

  btVector3 v0{0, 0, 0}, w0{0, 0, 0};  // velocities before the current tick

  // Exact trigger answers (this body against a trigger), kept while neither side's pose
  // serial moved on: a body resting just behind the edge of a volume would otherwise
  // take a GJK test every step for the same answer. One entry per trigger it met.
  struct ExactAnswer {
    uint64_t trigger;
    uint32_t triggerSerial, selfSerial;
    bool hit;
    int part;
  };
  std::vector<ExactAnswer> exact;
  // Its pose comes from our code only, so the pose serial tells every move.
  bool poseByCode() const { return !dynamic; }

  bool isTrigger() const { return kind == BodyKind::Trigger; }
  bool isDynamic() const {
    return kind == BodyKind::Rigid && rigidbody && !rigidbody->isKinematic();
  }
  // Moves on its own or by code as a body: can enter triggers.
  bool moving() const {
    return kind == BodyKind::Rigid || kind == BodyKind::Character ||
           (kind == BodyKind::Trigger && rigidbody);
  }
  Component* partComponent(int index) const;
  int filterGroup() const;
};

inline Body* bodyOf(const btCollisionObject* co) {
  return co ? static_cast<Body*>(co->getUserPointer()) : nullptr;
}

inline btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// Our pair rules, applied when the broadphase makes pairs. Most of them are in the
// filter group and mask each proxy gets when added (see filterGroupOf): the check reads
// the two proxies only, which matters when a packed crowd offers thousands of box
// overlaps a step. Only "same self never meet" needs the bodies.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

namespace group {
enum : int {
  // Bullet's queries (ray tests, sweeps) come as this group: every mask holds it and no
  // body is in it, so it never decides a pair.
  Query = btBroadphaseProxy::DefaultFilter,
  Static = 2,         // solid, not moved by the simulation
  Kinematic = 4,      // Rigidbody moved by its transform
  Dynamic = 8,        // simulated Rigidbody
  Character = 16,     // CharacterController (kinematic, moved by sweeps)
  StillTrigger = 32,  // trigger on no Rigidbody
  RidingTrigger = 64  // trigger riding on a Rigidbody
};
}  // namespace group

// Triggers are told by their filter group: the pair loops then read the two proxies
// only, not the objects behind them.
inline bool isTriggerGroup(int g) {
  return (g & (group::StillTrigger | group::RidingTrigger)) != 0;
}

// Solid pairs need a dynamic side (only those get a response or a contact report);
// trigger pairs need a side that moves (our scan tests them exactly), never two triggers.
inline int filterMaskOf(int g) {
  using namespace group;
  switch (g) {
    case Static:
      return Query | Dynamic | RidingTrigger;
    case Kinematic:
    case Character:
      return Query | Dynamic | StillTrigger | RidingTrigger;
    case Dynamic:
      return Query | Static | Kinematic | Dynamic | Character | StillTrigger | RidingTrigger;
    case StillTrigger:
      return Query | Kinematic | Dynamic | Character;
    case RidingTrigger:
      return Query | Static | Kinematic | Dynamic | Character;
    default:
      return Query;
  }
}

// The broadphase of a crowd: bodies moved by their transforms never pair with each
// other, so when they are most of the proxies, Bullet's deferred passes (the moving set
// against itself and against the resting set, which in a packed crowd offer thousands
// of box overlaps a step) are replaced by one tree query per proxy that can pair with
// them. Otherwise it is Bullet's own pass.
// Kinematic proxies also never rest into the fixed tree: each would move back at its
// next change, and the pass needs only those whose bounds changed since the last one.
class Broadphase : public btDbvtBroadphase {
 public:
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

 private:
  void collideAroundKinematic(btDispatcher* dispatcher);
  void markFresh(btBroadphaseProxy* proxy);
  // Kinematic proxies given bounds since the last pass (a proxy may be listed twice).
  std::vector<btDbvtProxy*> freshKinematic_;
  // Proxies in the moving stages that are not kinematic (given bounds since they rested;
  // a proxy may be listed twice until the next pass).
  std::vector<btDbvtProxy*> movers_;
};

// Kinematic velocities: Bullet derives them from the pose change each tick; a body that
// did not turn gets its linear velocity only (the axis-angle of an unchanged rotation
// costs most of that work and yields only rounding noise).
// Only bodies given a pose since the last step, and those whose velocities the last step
// set, can need new ones: a standing crowd costs nothing here.
// Bullet's per-body loops of a step (gravity, prediction, integration, activation,
// motion states) do nothing for kinematic bodies but still visit each: its list of
// non-static bodies holds the simulated ones only (a kinematic switch re-adds the body).
// With none of those and no constraint there are no islands to build and nothing to
// solve.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::addRigidBody;
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void calculateSimulationIslands() override;
  void solveConstraints(btContactSolverInfo& solverInfo) override;
  void saveKinematicState(btScalar timeStep) override;
  // Solid pairs need a simulated side (see filterMaskOf): with no simulated body every
  // pair is a trigger pair, which the scan tests, and none needs dispatching.
  void performDiscreteCollisionDetection() override;
  bool anySimulated = true;  // set before each step
  // A body moved by our code (or just added) was given a pose.
  void posed(Body& b) {
    if (b.scanListed != scanRound_) {
      b.scanListed = scanRound_;
      scanMoved_.push_back(&b);
    }
    if (!b.rb || b.dynamic || b.postedFor == saves_ + 1) return;
    b.postedFor = saves_ + 1;
    moved_.push_back(&b);
  }
  // A body leaving the world is forgotten by the lists above.
  void forget(const Body& b) {
    std::erase(moved_, &b);
    std::erase(settling_, &b);
    std::erase(scanMoved_, &b);
  }
  // The bodies given a pose since the trigger scan last took them.
  const std::vector<Body*>& scanMoved() const { return scanMoved_; }
  void clearScanMoved() {
    scanMoved_.clear();
    ++scanRound_;
  }
  // Bodies moved by code whose bounds went in when they were moved (a character's move
  // syncs the crowd before its sweeps) keep them: the same pose gives the same bounds.
  void updateAabbs() override;
  // Bounds of a kinematic body, kept while its shape stays inside them: each change moves
  // its leaf in the broadphase tree, the costliest part of moving a crowd. The looser
  // bounds only let the broadphase offer a pair a little early; every pair is still
  // tested on the shapes. Returns whether the broadphase was told new bounds.
  bool slackBounds(Body& b);

 private:
  void saveOne(Body& b, btScalar timeStep);
  bool nothingToSolve() const {
    return m_nonStaticRigidBodies.size() == 0 && getNumConstraints() == 0;
  }
  std::vector<Body*> moved_;     // posed since the last save
  std::vector<Body*> settling_;  // posed before the last save: their velocity goes to rest
  uint32_t saves_ = 0;
  std::vector<Body*> scanMoved_;
  uint32_t scanRound_ = 1;
};

// Trigger pairs are tested exactly with contactPairTest after the step; the solver
// never needs their narrowphase.
// (contactPairTest still builds full algorithms for them).
class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {
    setNearCallback(&nearCallback);
  }
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                           const btDispatcherInfo& info);
};

struct OverlapKey {
  uint64_t a, b;  // a < b for contacts; a = trigger for trigger pairs
  bool operator<(const OverlapKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const OverlapKey& o) const { return a == o.a && b == o.b; }
};

struct Overlap {
  OverlapKey key;
  // What each side is told: the part (collider) that touched, and routing objects.
  Ref<GameObject> objA, rbObjA, objB, rbObjB;
  Ref<Component> colA, colB;
  Vec3 point;
  Vec3 relVel;  // A minus B
};

// What a scan finds this step; routing, point and velocity are worked out only for
// the new ones (most touches go on from the step before).
struct Touch {
  OverlapKey key;
  const Body* a;
  const Body* b;
  int partA, partB;
  const btManifoldPoint* contact;  // contacts: the deepest point; triggers: none
  bool operator<(const Touch& o) const { return key < o.key; }
};

struct Delivery {
  enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
  Ref<GameObject> receiver;
  Ref<GameObject> other;
  Ref<Component> otherCollider;
  Vec3 relVel;
  Vec3 point;
};

}  // namespace ft::physics_detail

namespace ft {

struct PhysicsSystem::Impl {
  explicit Impl(World& w);
  ~Impl();

  World& world;
  // Bullet's default pools hold 4,096 contact manifolds and pair algorithms each, built
  // up front (3.6 MiB, every page touched). Our scenes have a few dozen solid pairs at
  // most, and a pool that runs out takes more from the heap, so a small one is enough.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  physics_detail::Dispatcher dispatcher{&config};
  physics_detail::Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::DynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  physics_detail::PairFilter filter;
  float dt = 0.02f;
  // Deferred broadphase: one tree-against-tree pass per step instead of a query per
  // moved proxy. Wins when most bodies are moved by their transforms (a crowd), loses
  // when they mostly rest (a settled pile). A proxy moved or added while deferred gets
  // its pairs only at the next step's pass, so the mode goes back to immediate only
  // when nothing is waiting for that pass.
  bool broadphaseWaiting = false;
  void updateAabb(btCollisionObject& co);
  void chooseBroadphase(size_t moved);
  bool queueAabbs = false;  // while sync runs: bounds wait in aabbQueue
  std::vector<btCollisionObject*> aabbQueue;

  std::vector<std::unique_ptr<physics_detail::Body>> bodies;  // creation order
  // The few bodies the step's later loops need, out of a crowd of kinematic ones:
  // simulated bodies (write-back, spin limit) and triggers riding on a body.
  std::vector<physics_detail::Body*> simulated, riders;
  bool listsDirty = true;       // a body was built or killed
  size_t kinematicInWorld = 0;  // bodies in the Kinematic group, as of the lists
  void refreshLists();
  std::vector<Rigidbody*> pushed;  // rigidbodies with forces for the next step
  std::vector<Rigidbody*> rigidbodies;
  std::vector<Collider*> colliders;
  std::vector<CharacterController*> controllers;
  std::vector<NavMeshAgent*> agents;
  uint64_t nextId = 1;
  bool regroupAll = false;           // a Rigidbody came or went: colliders may change body
  std::vector<Collider*> ungrouped;  // registered colliders not yet in a body
  bool needCompact = false;

  std::vector<physics_detail::Overlap> triggers;  // sorted by key
  std::vector<physics_detail::Overlap> contacts;  // sorted by key
  std::vector<physics_detail::Delivery> queued;   // exits from regrouping, delivered next
  bool unloading = false;  // a scene is going: its removals end pairs without a word
  std::vector<physics_detail::Touch> scanT, scanC;  // reused each step
  // The trigger touches' keys in the order the pair cache gave them, last step: the same
  // sequence again means the same sorted list, with no sort.
  std::vector<physics_detail::OverlapKey> scanOrder, lastScanOrder;
  std::vector<uint32_t> scanPerm;  // last step's sorting of the touches
  std::vector<physics_detail::Touch> scanSorted;
  std::vector<physics_detail::Volume> scanVolumes;  // the triggers met by this scan
  struct ScanHit {
    int part;  // the other's part that touched (-1: its shape)
    physics_detail::Body *t, *o;
  };
  // The last scan's answer for each place in the pair cache.
  struct PairMemo {
    const btBroadphaseProxy *p0 = nullptr, *p1 = nullptr;
    physics_detail::Body *t = nullptr, *o = nullptr;  // null: not a pair the scan tests
    int part = -1;
    bool hit = false;
  };
  std::vector<PairMemo> pairMemo;
  std::vector<physics_detail::Body*> scanMovedSorted;
  uint64_t bodyEpoch = 0;  // moves on whenever a body is built or killed
  uint64_t memoEpoch = ~uint64_t{0};
  std::vector<uint32_t> slotCounts, scanPermTmp;  // the counting sort's
  std::vector<ScanHit> scanHits;
  // `triggers` holds the last scan's set (no removal changed it since), and this scan
  // found the same set: nothing began or ended.
  bool triggersAsScanned = false;
  bool triggersUnchanged = false;
  std::vector<physics_detail::Overlap> mergeBuf;  // reused by diff
  std::vector<physics_detail::Delivery> enterBuf, outBuf;

  // registration (components call these)
  void addRigidbody(Rigidbody& r);
  void removeRigidbody(Rigidbody& r);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addController(CharacterController& c);
  void removeController(CharacterController& c);
  void rigidbodyChanged(Rigidbody& r);  // kinematic switch, mass, gravity, constraints
  void forceAdded(Rigidbody& r);        // its first force or torque since the last step

  // bodies
  physics_detail::Body& newBody(physics_detail::BodyKind k, GameObject& o);
  // Both end the body's (or the part's) pairs and add their exits to `exits`.
  void killBody(physics_detail::Body& b, std::vector<physics_detail::Delivery>& exits);
  void detachPart(Collider& c, std::vector<physics_detail::Delivery>& exits);
  void regroup();
  void build(physics_detail::Body& b);
  void buildShape(physics_detail::Body& b);
  void applyRigidSettings(physics_detail::Body& b);
  void addToWorld(physics_detail::Body& b);
  void removeFromWorld(physics_detail::Body& b);
  btTransform poseOf(const physics_detail::Body& b) const;
  bool chainChanged(const physics_detail::Part& p) const;
  // Structure, shapes and moved transforms into Bullet.
  // Returns how many bodies took a new pose from their transforms.
  size_t sync(bool beforeStep = false);
  // A body's shape or settings must be built again at the next sync.
  void reshape(physics_detail::Body& b) {
    b.shapeDirty = true;
    structureChanged = true;
  }
  // Whether a sync has anything to do: queries between steps (a ray per shadow caster,
  // a character's sweeps) would otherwise each visit every body.
  bool syncNeeded() const;
  bool structureChanged = true;  // a body came, or must be rebuilt, since the last sync
  uint64_t syncedChanges = 0;    // Transform::changeCount() at the end of the last sync
  bool syncPose(physics_detail::Body& b, bool beforeStep);
  // A pose from our code into Bullet: what the trigger scan and the kinematic save
  // need to know of it goes with it.
  void givePose(physics_detail::Body& b, const btTransform& pose);
  size_t finishSync(size_t moved);
  // Finding a body from a transform the world says moved.
  void lookUp(physics_detail::Body& b);
  void forgetLookUp(const physics_detail::Body& b);
  std::unordered_map<const Transform*, physics_detail::Body*> bodyByTransform;
  std::vector<physics_detail::Body*> alwaysLooked;  // see lookUp
  std::vector<const Transform*> watchedMoves;
  uint32_t syncRound = 0;
  void applyPending();
  void writeBack();
  void syncTriggers();
  void compact();

  // events
  void scanTriggers(std::vector<physics_detail::Touch>& out);
  void scanContacts(std::vector<physics_detail::Touch>& out);
  void fillRouting(physics_detail::Overlap& o, const physics_detail::Body& a, int partA,
                   const physics_detail::Body& b, int partB) const;
  void diff(std::vector<physics_detail::Overlap>& old, std::vector<physics_detail::Touch>& now,
            bool trigger, std::vector<physics_detail::Delivery>& out);
  void exitsFor(const physics_detail::Body& b, std::vector<physics_detail::Delivery>& out);
  void exitsForPart(const physics_detail::Body& b, const Component& part,
                    std::vector<physics_detail::Delivery>& out);
  // Exits of a removal, told at once: the object going away is still there to be named.
  void reportRemoval(std::vector<physics_detail::Delivery>& exits);
  static void pushSides(const physics_detail::Overlap& o, bool enter, bool trigger,
                        std::vector<physics_detail::Delivery>& out);
  void deliver(std::vector<physics_detail::Delivery>& list);

  // queries
  std::optional<RaycastHit> rayTest(Vec3 from, Vec3 dir, float maxDist, bool hitTriggers,
                                    const GameObject* ignoreSelf);
  int moveController(CharacterController& cc, Vec3 motion);
};

}  // namespace ft
