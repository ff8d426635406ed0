// The physics system: one Bullet tick per fixed step, with the transform sync
// before and after it and the callbacks at the end.
#include <algorithm>

#include "bullet_world.h"

namespace ft {

using namespace physics_detail;

namespace {

void preTick(btDynamicsWorld* w, btScalar) {
  // Contacts report the velocities the bodies had before the solver changed them; the
  // kinematic ones took theirs when their motion was saved.
  auto* self = static_cast<PhysicsSystem::Impl*>(w->getWorldUserInfo());
  for (Body* b : self->simulated)
    if (b->rb && !b->dead) {
      b->v0 = b->rb->getLinearVelocity();
      b->w0 = b->rb->getAngularVelocity();
    }
}

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

PhysicsSystem::Impl::Impl(World& w) : world(w) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  broadphase.m_deferedcollide = false;  // see chooseBroadphase
  dyn.setGravity(btVector3(0, -9.81f, 0));
  dyn.setInternalTickCallback(&preTick, this, true);
  dyn.setForceUpdateAllAabbs(false);
}

PhysicsSystem::Impl::~Impl() {
  for (auto& b : bodies) removeFromWorld(*b);
  for (Collider* c : colliders) c->body = nullptr, c->registered = false;
  for (Rigidbody* r : rigidbodies) r->setBody(nullptr);
  for (CharacterController* c : controllers) c->body = nullptr;
  for (NavMeshAgent* a : agents) a->registered = false;
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::Impl::addRigidbody(Rigidbody& r) {
  if (r.body()) return;
  rigidbodies.push_back(&r);
  Body& b = newBody(BodyKind::Rigid, r.gameObject());
  b.rigidbody = &r;
  r.setBody(&b);
  if (r.pending().any) pushed.push_back(&r);
  regroupAll = true;
}

void PhysicsSystem::Impl::removeRigidbody(Rigidbody& r) {
  Body* b = r.body();
  if (!b) return;
  eraseValue(rigidbodies, &r);
  eraseValue(pushed, &r);
  // Keep the motion for when it comes back.
  if (b->rb) {
    Vec3 v = fromBt(b->rb->getLinearVelocity()), w = fromBt(b->rb->getAngularVelocity());
    r.setBody(nullptr);
    r.setVelocity(v);
    r.setAngularVelocity(w);
  }
  for (Part& p : b->parts)
    if (p.collider->body == b) {
      p.collider->body = nullptr;
      p.collider->part = -1;
      ungrouped.push_back(p.collider);
    }
  b->parts.clear();
  for (auto& t : bodies)
    if (t->kind == BodyKind::Trigger && t->rigidbody == &r) {
      t->rigidbody = nullptr;
      t->self = t->object;
      reshape(*t);
    }
  std::vector<Delivery> exits;
  killBody(*b, exits);
  r.setBody(nullptr);
  regroupAll = true;
  reportRemoval(exits);
}

void PhysicsSystem::Impl::addCollider(Collider& c) {
  if (c.registered) return;
  c.registered = true;
  colliders.push_back(&c);
  ungrouped.push_back(&c);
}

void PhysicsSystem::Impl::removeCollider(Collider& c) {
  if (!c.registered) return;
  c.registered = false;
  eraseValue(colliders, &c);
  eraseValue(ungrouped, &c);
  std::vector<Delivery> exits;
  detachPart(c, exits);
  reportRemoval(exits);
}

void PhysicsSystem::Impl::colliderChanged(Collider& c) {
  if (c.body) reshape(*c.body);
}

void PhysicsSystem::Impl::addController(CharacterController& c) {
  if (c.body) return;
  controllers.push_back(&c);
  Body& b = newBody(BodyKind::Character, c.gameObject());
  b.controller = &c;
  c.body = &b;
}

void PhysicsSystem::Impl::removeController(CharacterController& c) {
  if (!c.body) return;
  eraseValue(controllers, &c);
  std::vector<Delivery> exits;
  killBody(*c.body, exits);
  c.body = nullptr;
  reportRemoval(exits);
}

void PhysicsSystem::Impl::rigidbodyChanged(Rigidbody& r) {
  Body* b = r.body();
  if (!b || !b->rb || b->shapeDirty) return;
  bool wasKinematic = b->rb->isKinematicObject();
  // The pair rules depend on it: a switch re-adds the body to the world.
  if (wasKinematic != r.isKinematic())
    reshape(*b);
  else
    applyRigidSettings(*b);
}

// ---------------------------------------------------------------- system

PhysicsSystem::PhysicsSystem(World& w) : impl_(std::make_unique<Impl>(w)) {}
PhysicsSystem::~PhysicsSystem() = default;

Vec3 PhysicsSystem::gravity() const {
  return fromBt(impl_->dyn.getGravity());
}
void PhysicsSystem::setGravity(Vec3 g) {
  impl_->dyn.setGravity(bt(g));
}

size_t PhysicsSystem::bodyCount() const {
  size_t n = 0;
  for (auto& b : impl_->bodies) n += b->dead ? 0 : 1;
  return n;
}
size_t PhysicsSystem::triggerOverlapCount() const {
  return impl_->triggers.size();
}
size_t PhysicsSystem::contactCount() const {
  return impl_->contacts.size();
}

void PhysicsSystem::fixedStep(float dt) {
  Impl& m = *impl_;
  m.unloading = false;
  if (dt != m.dt) {
    m.dt = dt;
    for (auto& b : m.bodies)
      if (!b->dead && b->kind == BodyKind::Rigid) m.reshape(*b);  // drag depends on dt
  }
  m.sync(true);
  m.refreshLists();
  m.dyn.anySimulated = !m.simulated.empty();
  m.applyPending();
  m.dyn.stepSimulation(dt, 1, dt);
  m.broadphaseWaiting = false;  // the step's pass found every pair
  for (Body* b : m.simulated) {
    if (b->dead || !b->rigidbody) continue;
    btVector3 w = b->rb->getAngularVelocity();
    float maxW = std::max(0.0f, b->rigidbody->maxAngularVelocity());
    if (w.length2() > maxW * maxW) b->rb->setAngularVelocity(w * (maxW / w.length()));
  }
  m.writeBack();
  m.syncTriggers();

  m.scanTriggers(m.scanT);
  m.scanContacts(m.scanC);
  // Exits queued by regrouping come first; callbacks queue theirs for the next step.
  std::vector<Delivery>& out = m.outBuf;
  out.clear();
  out.swap(m.queued);
  if (!m.triggersUnchanged) m.diff(m.triggers, m.scanT, true, out);
  m.triggersAsScanned = true;
  m.diff(m.contacts, m.scanC, false, out);
  m.deliver(out);
  out.clear();
}

void PhysicsSystem::Impl::chooseBroadphase(size_t moved) {
  // A quarter of the bodies moved by code makes one pass over the trees cheaper than a
  // query each (measured with the crowd benchmark). Every sync decides, before the moved
  // bounds go in: a character's move between steps syncs the whole crowd.
  // A crowd of bodies moved by code (most proxies kinematic) stays deferred even while
  // it stands: the deferred pass keeps them out of the fixed tree, so the few that move
  // query only that tree, where an immediate query each would also search the crowd
  // around it (and a standing crowd would rest into the fixed tree).
  bool deferred = (moved >= 32 && moved * 4 >= bodies.size()) ||
                  (kinematicInWorld >= 32 && kinematicInWorld * 2 >= bodies.size());
  if (deferred || !broadphaseWaiting) broadphase.m_deferedcollide = deferred;
}

void PhysicsSystem::update(float dt) {
  Impl& m = *impl_;
  if (m.agents.empty()) return;
  m.sync();
  std::vector<NavMeshAgent*> list = m.agents;
  for (NavMeshAgent* a : list)
    if (a->registered && a->isActiveAndEnabled()) a->advance(dt, *this);
}

void PhysicsSystem::endFrame() {
  impl_->unloading = false;  // the scene load, if any, is done
  impl_->compact();
}

void PhysicsSystem::sceneUnloading() {
  impl_->unloading = true;
}

std::optional<RaycastHit> PhysicsSystem::raycast(const Ray& ray, float maxDistance,
                                                 bool hitTriggers) {
  impl_->sync();
  return impl_->rayTest(ray.origin, ray.direction, maxDistance, hitTriggers, nullptr);
}

void PhysicsSystem::input(std::vector<InputEvent>& events) {
  for (InputEvent& e : events) {
    if (e.consumed || e.kind != InputEvent::Kind::PointerDown) continue;
    Camera* cam = Camera::main();
    if (!cam) return;
    Ray r = cam->screenPointToRay(e.pos);
    auto hit = raycast(r, cam->farClip, pointerHitsTriggers);
    if (!hit) continue;
    e.consumed = true;
    Ref<GameObject> o = hit->object;
    size_t n = o->components().size();
    for (size_t k = 0; k < n && o && k < o->components().size(); ++k)
      if (auto* b = dynamic_cast<Behaviour*>(o->components()[k].get());
          b && b->isActiveAndEnabled())
        b->OnPointerDown();
  }
}

// ---------------------------------------------------------------- queries

namespace {
bool within(const Body& b, const GameObject* root) {
  if (!root) return false;
  if (b.self == root || b.object == root) return true;
  return b.object->transform().isChildOf(root->transform());
}

struct RayCb : btCollisionWorld::ClosestRayResultCallback {
  bool triggers;
  const GameObject* ignore;
  int part = -1;
  RayCb(const btVector3& a, const btVector3& b, bool t, const GameObject* ig)
      : ClosestRayResultCallback(a, b), triggers(t), ignore(ig) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Body* b = bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!b || b->dead) return false;
    if (b->isTrigger() && !triggers) return false;
    return !within(*b, ignore);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }
};
}  // namespace

std::optional<RaycastHit> PhysicsSystem::Impl::rayTest(Vec3 from, Vec3 dir, float maxDist,
                                                       bool hitTriggers,
                                                       const GameObject* ignoreSelf) {
  dir = dir.normalized();
  if (maxDist <= 0 || dir == Vec3::zero()) return std::nullopt;
  btVector3 a = bt(from), b = bt(from + dir * maxDist);
  RayCb cb(a, b, hitTriggers, ignoreSelf);
  dyn.rayTest(a, b, cb);
  if (!cb.hasHit()) return std::nullopt;
  Body* body = bodyOf(cb.m_collisionObject);
  if (!body) return std::nullopt;
  RaycastHit h;
  h.collider = body->partComponent(cb.part);
  h.object = h.collider ? &h.collider->gameObject() : body->object;
  h.point = fromBt(cb.m_hitPointWorld);
  h.normal = fromBt(cb.m_hitNormalWorld.normalized());
  h.distance = cb.m_closestHitFraction * maxDist;
  return h;
}

// ---------------------------------------------------------------- install

namespace Physics {
Vec3 gravity() {
  World* w = World::current();
  PhysicsSystem* ps = w ? w->system<PhysicsSystem>() : nullptr;
  return ps ? ps->gravity() : Vec3{0, -9.81f, 0};
}
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, bool hitTriggers) {
  World* w = World::current();
  PhysicsSystem* ps = w ? w->system<PhysicsSystem>() : nullptr;
  if (!ps) return std::nullopt;
  return ps->raycast(ray, maxDistance, hitTriggers);
}
}  // namespace Physics

}  // namespace ft
