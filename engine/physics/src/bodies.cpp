// Building Bullet objects from our components and keeping their poses in step
// with the transforms.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bullet_world.h"

namespace ft {

using namespace physics_detail;

namespace {

constexpr float kMargin = 0.04f;

float absMax(Vec3 s) {
  return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
Vec3 absV(Vec3 s) {
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Box-like shapes keep their margin inside; a tiny box needs a smaller one.
template <class S>
std::unique_ptr<btCollisionShape> insetShape(Vec3 half) {
  half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
  auto s = std::make_unique<S>(bt(half));
  float m = std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z}));
  s->setMargin(m);
  return s;
}

std::unique_ptr<btCollisionShape> hullShape(const std::vector<Vec3>& pts, Vec3 s) {
  std::vector<float> coords;
  coords.reserve(pts.size() * 3);
  for (Vec3 p : pts) {
    coords.push_back(p.x * s.x);
    coords.push_back(p.y * s.y);
    coords.push_back(p.z * s.z);
  }
  // Shrink the hull by the margin so the rounded surface lands where the points are
  // (an unshrunk hull rests a margin above the ground).
  btConvexHullComputer hc;
  float shrink = hc.compute(coords.data(), static_cast<int>(3 * sizeof(float)),
                            static_cast<int>(pts.size()), kMargin, 0.25f);
  auto hull = std::make_unique<btConvexHullShape>();
  if (shrink < 0 || hc.vertices.size() == 0) {
    for (Vec3 p : pts) hull->addPoint(bt(ft::scale(p, s)), false);
    hull->setMargin(0.001f);
  } else {
    for (int i = 0; i < hc.vertices.size(); ++i) hull->addPoint(hc.vertices[i], false);
    hull->setMargin(std::max(shrink, 0.001f));
  }
  hull->recalcLocalAabb();
  return hull;
}

std::unique_ptr<btCollisionShape> makeShape(const Collider& c, Vec3 scale) {
  if (auto* b = dynamic_cast<const BoxCollider*>(&c))
    return insetShape<btBoxShape>(absV(ft::scale(b->size(), scale)) * 0.5f);
  if (auto* s = dynamic_cast<const SphereCollider*>(&c))
    return std::make_unique<btSphereShape>(std::max(1e-4f, s->radius() * absMax(scale)));
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    Vec3 a = absV(scale);
    int d = cap->direction();
    float axial = d == 0 ? a.x : (d == 2 ? a.z : a.y);
    float radial = d == 0 ? std::max(a.y, a.z) : (d == 2 ? std::max(a.x, a.y) : std::max(a.x, a.z));
    float r = std::max(1e-4f, cap->radius() * radial);
    float h = std::max(0.0f, cap->height() * axial - 2 * r);
    if (d == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
  }
  if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
    if (m->shape() == "box") return insetShape<btBoxShape>(absV(scale) * 0.5f);
    if (m->shape() == "cylinder")
      return insetShape<btCylinderShape>(ft::scale(absV(scale), {0.5f, 1, 0.5f}));
    if (!m->shape().empty() || m->points().empty()) {
      c.world().logHub().write("MeshCollider on \"" + c.gameObject().name() +
                               "\": no points and no known shape (\"" + m->shape() +
                               "\"); using a unit box");
      return insetShape<btBoxShape>(absV(scale) * 0.5f);
    }
    return hullShape(m->points(), scale);
  }
  return std::make_unique<btSphereShape>(0.01f);
}

btTransform poseTR(Vec3 p, Quat q) {
  return btTransform(bt(q.normalized()), bt(p));
}

void snapshotChain(Part& p, const Transform* stop) {
  p.chain.clear();
  for (Transform* t = &p.collider->transform(); t && t != stop; t = t->parent())
    p.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

}  // namespace

Component* Body::partComponent(int index) const {
  if (kind == BodyKind::Character) return controller;
  if (parts.empty()) return nullptr;
  if (index < 0 || static_cast<size_t>(index) >= parts.size()) return parts[0].collider;
  return parts[static_cast<size_t>(index)].collider;
}

Body& PhysicsSystem::Impl::newBody(BodyKind k, GameObject& o) {
  auto b = std::make_unique<Body>();
  b->id = nextId++;
  structureChanged = true;
  b->kind = k;
  b->object = &o;
  b->transform = &o.transform();
  b->self = &o;
  b->slot = static_cast<uint32_t>(bodies.size());
  bodies.push_back(std::move(b));
  return *bodies.back();
}

void PhysicsSystem::Impl::killBody(Body& b, std::vector<Delivery>& exits) {
  exitsFor(b, exits);
  removeFromWorld(b);
  for (Part& p : b.parts)
    if (p.collider->body == &b) {
      p.collider->body = nullptr;
      p.collider->part = -1;
    }
  b.parts.clear();
  if (b.kind == BodyKind::Rigid && b.rigidbody && b.rigidbody->body() == &b)
    b.rigidbody->setBody(nullptr);
  if (b.controller && b.controller->body == &b) b.controller->body = nullptr;
  b.rigidbody = nullptr;
  b.controller = nullptr;
  b.dead = true;
  needCompact = true;
  listsDirty = true;
  ++bodyEpoch;
  forgetLookUp(b);
}

void PhysicsSystem::Impl::detachPart(Collider& c, std::vector<Delivery>& exits) {
  Body* b = c.body;
  if (!b) return;
  if (b->kind != BodyKind::Rigid) {
    killBody(*b, exits);
    return;
  }
  exitsForPart(*b, c, exits);
  auto it = std::find_if(b->parts.begin(), b->parts.end(),
                         [&](const Part& p) { return p.collider == &c; });
  if (it != b->parts.end()) b->parts.erase(it);
  for (size_t i = 0; i < b->parts.size(); ++i) b->parts[i].collider->part = static_cast<int>(i);
  reshape(*b);
  c.body = nullptr;
  c.part = -1;
}

namespace {
Rigidbody* ownerOf(Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && !r->destroyed() && r->body())
        return r;
  return nullptr;
}
}  // namespace

void PhysicsSystem::Impl::regroup() {
  std::vector<Collider*> todo;
  if (regroupAll)
    todo = colliders;
  else
    todo.swap(ungrouped);
  ungrouped.clear();
  regroupAll = false;
  for (Collider* c : todo) {
    if (!c->registered) continue;
    Rigidbody* owner = ownerOf(*c);
    if (c->isTrigger()) {
      GameObject* self = owner ? &owner->gameObject() : &c->gameObject();
      if (c->body && c->body->kind == BodyKind::Trigger) {
        if (c->body->rigidbody != owner) {
          // Riding on a body changes which pairs it makes: re-add it.
          c->body->rigidbody = owner;
          c->body->self = self;
          reshape(*c->body);
        }
        continue;
      }
      detachPart(*c, queued);
      Body& b = newBody(BodyKind::Trigger, c->gameObject());
      b.rigidbody = owner;
      b.self = self;
      b.parts.push_back(Part{c, {}});
      c->body = &b;
      c->part = 0;
    } else if (owner) {
      Body* rb = owner->body();
      if (c->body == rb) continue;
      detachPart(*c, queued);
      rb->parts.push_back(Part{c, {}});
      c->body = rb;
      c->part = static_cast<int>(rb->parts.size() - 1);
      reshape(*rb);
    } else {
      if (c->body && c->body->kind == BodyKind::Static) continue;
      detachPart(*c, queued);
      Body& b = newBody(BodyKind::Static, c->gameObject());
      b.parts.push_back(Part{c, {}});
      c->body = &b;
      c->part = 0;
    }
  }
}

btTransform PhysicsSystem::Impl::poseOf(const Body& b) const {
  const Transform& t = *b.transform;
  switch (b.kind) {
    case BodyKind::Static:
    case BodyKind::Trigger:
      return poseTR(t.transformPoint(b.parts[0].collider->center()), t.rotation());
    case BodyKind::Character:
      return poseTR(t.transformPoint(b.controller->center), Quat::identity());
    case BodyKind::Rigid:
      break;
  }
  // A walker turns seldom: the turned shape offset is kept for the rotation it was made
  // for (the same numbers as turning it anew).
  const Quat r = t.rotation();
  if (!b.turnKnown || std::memcmp(&r, &b.turnFor, sizeof r) != 0) {
    const btTransform turn(bt(r.normalized()));
    b.turn = b.offsetShape ? turn * b.shapeOffset : turn;
    b.turnFor = r;
    b.turnKnown = true;
  }
  btTransform pose = b.turn;
  pose.getOrigin() += bt(t.position());
  return pose;
}

namespace {
bool holdsOrigin(const btCollisionShape& s) {
  const int type = s.getShapeType();
  return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ||
         type == BOX_SHAPE_PROXYTYPE || type == CYLINDER_SHAPE_PROXYTYPE;
}
}  // namespace

void PhysicsSystem::Impl::buildShape(Body& b) {
  Transform& t = b.object->transform();
  b.builtScale = t.lossyScale();
  b.shapes.clear();
  b.offsetShape = false;
  switch (b.kind) {
    case BodyKind::Static:
    case BodyKind::Trigger:
      b.shapes.push_back(makeShape(*b.parts[0].collider, b.builtScale));
      return;
    case BodyKind::Character: {
      CharacterController& cc = *b.controller;
      float r = std::max(0.01f, cc.radius);
      b.ccRadius = cc.radius;
      b.ccHeight = cc.height;
      b.shapes.push_back(std::make_unique<btCapsuleShape>(r, std::max(0.0f, cc.height - 2 * r)));
      return;
    }
    case BodyKind::Rigid:
      break;
  }
  if (b.parts.empty()) {
    b.shapes.push_back(std::make_unique<btEmptyShape>());
    return;
  }
  if (b.parts.size() == 1 && &b.parts[0].collider->gameObject() == b.object &&
      b.parts[0].collider->center() == Vec3::zero()) {
    b.parts[0].chain.clear();
    b.shapes.push_back(makeShape(*b.parts[0].collider, b.builtScale));
    return;
  }
  btTransform inv = poseTR(t.position(), t.rotation()).inverse();
  if (b.parts.size() == 1 && b.rigidbody && b.rigidbody->isKinematic()) {
    // One collider off the body's origin (a runner's capsule): the shape itself, posed
    // at the offset. A compound around it would cost its bounds every step; the centre
    // of mass is no concern of a body moved by its transform.
    Part& p = b.parts[0];
    Transform& ct = p.collider->transform();
    snapshotChain(p, &t);
    b.shapes.push_back(makeShape(*p.collider, ct.lossyScale()));
    b.shapeOffset = inv * poseTR(ct.transformPoint(p.collider->center()), ct.rotation());
    b.offsetShape = true;
    return;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  std::vector<std::unique_ptr<btCollisionShape>> children;
  for (Part& p : b.parts) {
    Transform& ct = p.collider->transform();
    snapshotChain(p, &t);
    children.push_back(makeShape(*p.collider, ct.lossyScale()));
    btTransform local = inv * poseTR(ct.transformPoint(p.collider->center()), ct.rotation());
    compound->addChildShape(local, children.back().get());
  }
  b.shapes = std::move(children);
  b.shapes.push_back(std::move(compound));  // the root shape is last
}

void PhysicsSystem::Impl::applyRigidSettings(Body& b) {
  Rigidbody& r = *b.rigidbody;
  btRigidBody& rb = *b.rb;
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  btCollisionShape* shape = b.shapes.back().get();
  bool wasKinematic = rb.isKinematicObject();
  if (r.isKinematic()) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.parts.empty())
      inertia = btVector3(1, 1, 1) * (0.1f * r.mass());
    else
      shape->calculateLocalInertia(r.mass(), inertia);
    rb.setMassProps(r.mass(), inertia);
    rb.setCollisionFlags(flags);
    if (wasKinematic) {
      // Its velocity was that of the transform motion; it starts from rest.
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (rb.getActivationState() == DISABLE_DEACTIVATION || !rb.isActive())
      rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  }
  rb.updateInertiaTensor();
  // Drag is a per-step factor (1 - drag·dt); Bullet damps by (1 - d)^dt.
  auto damping = [&](float drag) {
    float f = clamp01(1 - drag * dt);
    return f <= 0 ? 1.0f : clamp01(1 - std::pow(f, 1 / dt));
  };
  rb.setDamping(damping(r.drag()), damping(r.angularDrag()));
  int c = r.constraints();
  rb.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                               c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                               c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
  rb.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
  if (r.useGravity()) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(dyn.getGravity());
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // Thin glass and fast jumps: sweep bodies that move more than half their size a step.
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 ext = hi - lo;
  float minExt = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
  rb.setCcdMotionThreshold(0.5f * minExt);
  rb.setCcdSweptSphereRadius(0.4f * minExt);
}

int Body::filterGroup() const {
  switch (kind) {
    case BodyKind::Static:
      return group::Static;
    case BodyKind::Character:
      return group::Character;
    case BodyKind::Trigger:
      return rigidbody ? group::RidingTrigger : group::StillTrigger;
    case BodyKind::Rigid:
      break;
  }
  return isDynamic() ? group::Dynamic : group::Kinematic;
}

void PhysicsSystem::Impl::addToWorld(Body& b) {
  if (b.inWorld) return;
  // What decides the group (kind, kinematic, riding) changes only through a rebuild,
  // which adds the body afresh.
  const int g = b.group = b.filterGroup(), mask = filterMaskOf(g);
  if (b.rb)
    dyn.addRigidBody(b.rb, g, mask);
  else
    dyn.addCollisionObject(b.co.get(), g, mask);
  b.inWorld = true;
  dyn.posed(b);
  b.boundsFresh = true;  // adding computes them
  b.hasSlack = false;
  if (broadphase.m_deferedcollide) broadphaseWaiting = true;
}

void PhysicsSystem::Impl::updateAabb(btCollisionObject& co) {
  Body* b = bodyOf(&co);
  bool changed = true;
  if (b && b->group == group::Kinematic)
    changed = dyn.slackBounds(*b);  // false: still inside the bounds it has
  else
    dyn.updateSingleAabb(&co);
  if (b) b->boundsFresh = true;
  if (changed && broadphase.m_deferedcollide) broadphaseWaiting = true;
}

void PhysicsSystem::Impl::removeFromWorld(Body& b) {
  if (!b.inWorld) return;
  if (b.rb)
    dyn.removeRigidBody(b.rb);
  else
    dyn.removeCollisionObject(b.co.get());
  dyn.forget(b);
  b.inWorld = false;
}

void PhysicsSystem::Impl::build(Body& b) {
  removeFromWorld(b);
  b.turnKnown = false;             // the shape offset may change
  auto old = std::move(b.shapes);  // freed once the object points at the new shape
  buildShape(b);
  btCollisionShape* shape = b.shapes.back().get();
  btTransform pose = poseOf(b);
  b.chained =
      std::any_of(b.parts.begin(), b.parts.end(), [](const Part& p) { return !p.chain.empty(); });
  b.centredShape = holdsOrigin(*shape);
  b.dynamic = b.isDynamic();
  listsDirty = true;
  ++bodyEpoch;
  if (b.kind == BodyKind::Rigid || b.kind == BodyKind::Character) {
    if (!b.rb) {
      // Velocities set before the body existed.
      Vec3 v = b.rigidbody ? b.rigidbody->velocity() : Vec3{};
      Vec3 w = b.rigidbody ? b.rigidbody->angularVelocity() : Vec3{};
      btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
      auto rb = std::make_unique<btRigidBody>(ci);
      b.rb = rb.get();
      b.co = std::move(rb);
      b.rb->setLinearVelocity(bt(v));
      b.rb->setAngularVelocity(bt(w));
    } else {
      b.rb->setCollisionShape(shape);
    }
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    if (b.kind == BodyKind::Rigid) {
      applyRigidSettings(b);
    } else {
      b.rb->setMassProps(0, btVector3(0, 0, 0));
      b.rb->setCollisionFlags((b.rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
      b.rb->forceActivationState(DISABLE_DEACTIVATION);
    }
  } else {
    if (!b.co) b.co = std::make_unique<btCollisionObject>();
    b.co->setCollisionShape(shape);
    b.co->setWorldTransform(pose);
    b.co->setInterpolationWorldTransform(pose);
    if (b.kind == BodyKind::Trigger)
      b.co->setCollisionFlags(b.co->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // As Bullet does for static bodies: their bounds are updated only when moved.
    b.co->setActivationState(ISLAND_SLEEPING);
  }
  b.co->setUserPointer(&b);
  lookUp(b);
  ++b.poseSerial;  // a new shape or pose: kept trigger answers are void
  b.origin = pose.getOrigin();
  addToWorld(b);
  b.lastVersion = b.object->transform().version();
  b.hasVersion = true;
  b.shapeDirty = false;
}

bool PhysicsSystem::Impl::chainChanged(const Part& p) const {
  for (const LinkPose& l : p.chain)
    if (!(l.t->localPosition() == l.pos) || !(l.t->localRotation() == l.rot) ||
        !(l.t->localScale() == l.scale))
      return true;
  return false;
}

void PhysicsSystem::Impl::givePose(Body& b, const btTransform& pose) {
  b.co->setWorldTransform(pose);
  ++b.poseSerial;
  b.origin = pose.getOrigin();
  dyn.posed(b);
}

bool PhysicsSystem::Impl::syncPose(Body& b, bool beforeStep) {
  if (b.dead) return false;
  if (b.shapeDirty || !b.inWorld) {
    build(b);
    return true;
  }
  if (b.kind == BodyKind::Rigid && b.chained) {
    for (const Part& p : b.parts)
      if (!p.chain.empty() && chainChanged(p)) {
        build(b);
        return true;
      }
  } else if (b.kind == BodyKind::Character &&
             (b.controller->radius != b.ccRadius || b.controller->height != b.ccHeight)) {
    build(b);
    return true;
  }
  Transform& t = *b.transform;
  if (b.hasVersion && t.version() == b.lastVersion) return false;  // untouched since last time
  if (!(t.lossyScale() == b.builtScale) && b.kind != BodyKind::Character) {
    build(b);
    return true;
  }
  // A new version with the pose Bullet has (moved and back, a parent's move that left it
  // in place) is no move: the pose is compared, not the world matrix, which a root
  // transform then never has to build.
  btTransform pose = poseOf(b);
  b.lastVersion = t.version();
  b.hasVersion = true;
  if (pose == b.co->getWorldTransform()) return false;
  givePose(b, pose);
  b.boundsFresh = false;
  if (b.dynamic) {
    b.rb->setInterpolationWorldTransform(pose);
    b.rb->activate(true);
  }
  // Bodies that move update their bounds in the step; queries between steps need them now.
  if (!beforeStep || !b.rb) {
    if (queueAabbs)
      aabbQueue.push_back(b.co.get());
    else
      updateAabb(*b.co);
  }
  return true;
}

bool PhysicsSystem::Impl::syncNeeded() const {
  if (structureChanged || regroupAll || !ungrouped.empty() ||
      Transform::changeCount() != syncedChanges)
    return true;
  for (const CharacterController* cc : controllers)
    if (cc->body && (cc->radius != cc->body->ccRadius || cc->height != cc->body->ccHeight))
      return true;
  return false;
}

size_t PhysicsSystem::Impl::sync(bool beforeStep) {
  if (!syncNeeded()) return 0;
  if (regroupAll || !ungrouped.empty()) regroup();
  size_t moved = 0;
  // The bounds go in once the broadphase mode is known: a crowd moved between steps (a
  // character's move syncs before its sweeps) then waits for the step's one pass
  // instead of a pair query per moved body.
  queueAabbs = true;
  aabbQueue.clear();
  // Only bodies whose transforms moved (the world lists them), those whose parts sit
  // below them and characters need a look; after a change of structure, or when the
  // list ran over, or when most moved, every body gets one.
  const bool listed = world.takeWatchedMoves(watchedMoves);
  if (!structureChanged && listed && watchedMoves.size() * 4 < bodies.size()) {
    ++syncRound;
    auto visit = [&](Body* b) {
      if (b->syncRound == syncRound) return;
      b->syncRound = syncRound;
      moved += syncPose(*b, beforeStep) ? 1 : 0;
    };
    for (const Transform* t : watchedMoves) {
      auto it = bodyByTransform.find(t);
      if (it != bodyByTransform.end()) visit(it->second);
    }
    for (Body* b : alwaysLooked) visit(b);
    for (CharacterController* cc : controllers)
      if (cc->body) visit(cc->body);
    return finishSync(moved);
  }
  const size_t n = bodies.size();
  for (size_t i = 0; i < n; ++i) {
    // Bodies, their transforms and Bullet's objects lie apart on the heap, and a crowd's
    // bodies each take a few cache misses for a short check: ask for those of the
    // bodies ahead (the body eight on, the transform and object of the one four on, whose
    // body was asked for four turns ago), so their misses overlap this one's work.
    if (i + 8 < n) __builtin_prefetch(bodies[i + 8].get());
    if (i + 4 < n) {
      const Body& ahead = *bodies[i + 4];
      __builtin_prefetch(ahead.transform);
      __builtin_prefetch(ahead.co.get());
    }
    moved += syncPose(*bodies[i], beforeStep) ? 1 : 0;
  }
  return finishSync(moved);
}

size_t PhysicsSystem::Impl::finishSync(size_t moved) {
  queueAabbs = false;
  chooseBroadphase(moved);
  for (btCollisionObject* co : aabbQueue) updateAabb(*co);
  aabbQueue.clear();
  syncedChanges = Transform::changeCount();
  structureChanged = false;
  return moved;
}

void PhysicsSystem::Impl::lookUp(Body& b) {
  world.watchTransform(*b.transform);
  auto [it, added] = bodyByTransform.try_emplace(b.transform, &b);
  // A second body on one transform (a solid collider and a trigger on one object) is
  // looked at every sync, as are bodies whose parts sit below their transforms.
  const bool always = b.chained || (!added && it->second != &b);
  const bool listed = std::find(alwaysLooked.begin(), alwaysLooked.end(), &b) != alwaysLooked.end();
  if (always && !listed) alwaysLooked.push_back(&b);
  if (!always && listed) std::erase(alwaysLooked, &b);
}

void PhysicsSystem::Impl::forgetLookUp(const Body& b) {
  auto it = bodyByTransform.find(b.transform);
  if (it != bodyByTransform.end() && it->second == &b) bodyByTransform.erase(it);
  std::erase(alwaysLooked, &b);
}

void PhysicsSystem::Impl::refreshLists() {
  if (!listsDirty) return;
  listsDirty = false;
  simulated.clear();
  riders.clear();
  kinematicInWorld = 0;
  for (auto& p : bodies) {
    Body& b = *p;
    if (b.dead || !b.inWorld) continue;
    if (b.group == group::Kinematic) ++kinematicInWorld;
    if (b.dynamic) simulated.push_back(&b);
    if (b.kind == BodyKind::Trigger && b.rigidbody) riders.push_back(&b);
  }
}

void PhysicsSystem::Impl::syncTriggers() {
  for (Body* b : riders) syncPose(*b, false);
}

void PhysicsSystem::Impl::forceAdded(Rigidbody& r) {
  if (r.body()) pushed.push_back(&r);  // one not in the world gets listed when it joins
}

void PhysicsSystem::Impl::applyPending() {
  for (Rigidbody* r : pushed) {
    Rigidbody::Pending& p = r->pending();
    if (!p.any) continue;
    Body* b = r->body();
    if (b && b->rb && b->dynamic) {
      btRigidBody& rb = *b->rb;
      rb.applyCentralForce(bt(p.force));
      rb.applyTorque(bt(p.torque));
      rb.applyTorqueImpulse(bt(p.torqueImpulse));
      rb.setLinearVelocity(rb.getLinearVelocity() + bt(p.deltaV) * rb.getLinearFactor());
      rb.setAngularVelocity(rb.getAngularVelocity() + bt(p.deltaW) * rb.getAngularFactor());
      rb.activate(true);
    }
    p = {};
  }
  pushed.clear();
}

void PhysicsSystem::Impl::writeBack() {
  for (Body* body : simulated) {
    Body& b = *body;
    if (b.dead || !b.inWorld || !b.rb->isActive()) continue;
    const btTransform& tr = b.rb->getWorldTransform();
    Transform& t = *b.transform;
    t.setPosition(fromBt(tr.getOrigin()));
    t.setRotation(fromBt(tr.getRotation()));
    // Clean, so that an ancestor's move gives it a new version again.
    t.worldMatrix();
    b.lastVersion = t.version();
  }
}

void PhysicsSystem::Impl::compact() {
  if (!needCompact) return;
  needCompact = false;
  std::erase_if(bodies, [](const std::unique_ptr<Body>& b) { return b->dead; });
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->slot = static_cast<uint32_t>(i);
}

}  // namespace ft
