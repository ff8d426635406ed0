// Rigidbody and collider methods: settings are kept on the component and pushed
// to Bullet when a body exists.
#include <algorithm>

#include "bullet_world.h"

namespace ft {

using namespace physics_detail;

namespace {
// Null when the world has no physics system. Enable and disable hooks test for that; the Rigidbody
// setters skip the test because they call it only once body_ is set, and so rely on a body
// implying a system.
PhysicsSystem::Impl* sysOf(const Component& c) {
  PhysicsSystem* ps = c.world().system<PhysicsSystem>();
  return ps ? &ps->impl() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::OnEnable() {
  if (auto* s = sysOf(*this)) s->addRigidbody(*this);
}
void Rigidbody::OnDisable() {
  if (auto* s = sysOf(*this)) s->removeRigidbody(*this);
}
void Rigidbody::OnDestroy() {
  OnDisable();
}

void Rigidbody::setMass(float m) {
  // The floor keeps the division by mass in addForce finite: a mass of 0 becomes 0.0001.
  mass_ = std::max(m, 1e-4f);
  if (body_) sysOf(*this)->rigidbodyChanged(*this);
}
void Rigidbody::setDrag(float d) {
  drag_ = std::max(d, 0.0f);
  if (body_) sysOf(*this)->rigidbodyChanged(*this);
}
void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  if (body_) sysOf(*this)->rigidbodyChanged(*this);
}
void Rigidbody::setUseGravity(bool g) {
  useGravity_ = g;
  if (body_) sysOf(*this)->rigidbodyChanged(*this);
}
void Rigidbody::setKinematic(bool k) {
  if (kinematic_ == k) return;
  kinematic_ = k;
  if (body_) sysOf(*this)->rigidbodyChanged(*this);
}
void Rigidbody::setMaxAngularVelocity(float w) {
  maxAngularVelocity_ = std::max(w, 0.0f);
}
void Rigidbody::setConstraints(int bits) {
  constraints_ = bits & RigidbodyConstraints::FreezeAll;
  if (body_) sysOf(*this)->rigidbodyChanged(*this);
}
bool Rigidbody::freezeRotation() const {
  // True only when every bit of FreezeRotation is set; a partial freeze gives false.
  return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
         RigidbodyConstraints::FreezeRotation;
}
void Rigidbody::setFreezeRotation(bool f) {
  // Touches the rotation bits alone, so frozen positions stay frozen.
  setConstraints(f ? constraints_ | RigidbodyConstraints::FreezeRotation
                   : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

Vec3 Rigidbody::velocity() const {
  // The stored value answers only while there is no Bullet body; after that the simulation's own
  // value is read.
  return body_ && body_->rb ? fromBt(body_->rb->getLinearVelocity()) : velocity_;
}
void Rigidbody::setVelocity(Vec3 v) {
  if (body_ && body_->rb) {
    if (kinematic_) return;  // a kinematic body's velocity comes from its motion
    body_->rb->setLinearVelocity(bt(v));
    // Setting a velocity does not wake a sleeping Bullet body, so it would stay put without this.
    body_->rb->activate(true);
  } else {
    velocity_ = v;
  }
}
Vec3 Rigidbody::angularVelocity() const {
  return body_ && body_->rb ? fromBt(body_->rb->getAngularVelocity()) : angularVelocity_;
}
void Rigidbody::setAngularVelocity(Vec3 w) {
  if (body_ && body_->rb) {
    if (kinematic_) return;
    body_->rb->setAngularVelocity(bt(w));
    body_->rb->activate(true);
  } else {
    angularVelocity_ = w;
  }
}
Vec3 Rigidbody::position() const {
  if (!body_ || !body_->rb || !body_->inWorld) return transform().position();
  btTransform pose = body_->rb->getWorldTransform();
  // The Bullet pose includes the shape's offset, which is undone here: unrotated, a body at
  // (5,1,0) with offset (0,1,0) gives (5,0,0).
  if (body_->offsetShape) pose = pose * body_->shapeOffset.inverse();
  return fromBt(pose.getOrigin());
}

// Reduces the four modes to a force and a velocity change, which add up in pending_ instead of
// going to Bullet at once. With mass 2, an Acceleration of 3 adds force 6 and an Impulse of 6 adds
// 3 to the velocity. The mass at the time of the call counts; a later setMass does not rescale
// what is pending.
void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += f;
      break;
    case ForceMode::Acceleration:
      pending_.force += f * mass_;
      break;
    case ForceMode::Impulse:
      pending_.deltaV += f / mass_;
      break;
    case ForceMode::VelocityChange:
      pending_.deltaV += f;
      break;
  }
  // Only the first push of a batch announces the body. The flag is raised after this test, or
  // forceAdded would never be called.
  if (!pending_.any)
    if (auto* s = sysOf(*this)) s->forceAdded(*this);
  pending_.any = true;
}
void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += t;
      break;
    case ForceMode::Acceleration:
      // Turned into a change of angular velocity straight away, which needs no inertia: 10 over a
      // step of 0.02 adds 0.2. Torque and torque impulse are kept in sums of their own.
      pending_.deltaW += t * world().time().fixedDeltaTime;
      break;
    case ForceMode::Impulse:
      pending_.torqueImpulse += t;
      break;
    case ForceMode::VelocityChange:
      pending_.deltaW += t;
      break;
  }
  if (!pending_.any)
    if (auto* s = sysOf(*this)) s->forceAdded(*this);
  pending_.any = true;
}
bool Rigidbody::isSleeping() const {
  return body_ && body_->rb && body_->rb->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::wakeUp() {
  if (body_ && body_->rb) body_->rb->activate(true);
}

// ---------------------------------------------------------------- colliders

void Collider::OnEnable() {
  if (auto* s = sysOf(*this)) s->addCollider(*this);
}
void Collider::OnDisable() {
  if (auto* s = sysOf(*this)) s->removeCollider(*this);
}
void Collider::OnDestroy() {
  OnDisable();
}

void Collider::changed() {
  // Without a body there is nothing to update; the new setting just stays on the component.
  if (body)
    if (auto* s = sysOf(*this)) s->colliderChanged(*this);
}

void Collider::setTrigger(bool t) {
  if (trigger_ == t) return;
  // Decided before the removal, so adding the collider again does not depend on what removal does
  // to registered. The flag flips between the two calls: removal still sees the old role and the
  // addition sees the new one.
  PhysicsSystem::Impl* s = registered ? sysOf(*this) : nullptr;
  if (s) s->removeCollider(*this);
  trigger_ = t;
  if (s) s->addCollider(*this);
}
void Collider::setCenter(Vec3 c) {
  center_ = c;
  changed();
}
Rigidbody* Collider::attachedRigidbody() const {
  // For these two kinds the body already knows its answer, which may be null for a trigger. Other
  // colliders search their object and its parents.
  if (body && (body->kind == BodyKind::Rigid || body->kind == BodyKind::Trigger))
    return body->rigidbody;
  return gameObject().getComponentInParent<Rigidbody>();
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  changed();
}
void SphereCollider::setRadius(float r) {
  radius_ = r;
  changed();
}
void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  changed();
}
void CapsuleCollider::setHeight(float h) {
  height_ = h;
  changed();
}
void CapsuleCollider::setDirection(int d) {
  // Any value other than X or Z falls back to Y.
  direction_ = (d == X || d == Z) ? d : Y;
  changed();
}
void MeshCollider::setPoints(std::vector<Vec3> p) {
  points_ = std::move(p);
  changed();
}
void MeshCollider::setShape(std::string s) {
  shape_ = std::move(s);
  changed();
}

// ---------------------------------------------------------------- controller, agent

void CharacterController::OnEnable() {
  if (auto* s = sysOf(*this)) s->addController(*this);
}
void CharacterController::OnDisable() {
  if (auto* s = sysOf(*this)) s->removeController(*this);
}
void CharacterController::OnDestroy() {
  OnDisable();
}
int CharacterController::move(Vec3 motion) {
  if (auto* s = sysOf(*this)) return s->moveController(*this, motion);
  // With no physics system nothing can block the move: the full motion is applied, never grounded,
  // and the reported velocity is the one asked for.
  transform().translate(motion);
  float dt = world().time().fixedDeltaTime;
  setResult(false, CollisionFlags::None, dt > 0 ? motion / dt : Vec3{});
  return CollisionFlags::None;
}

void NavMeshAgent::OnEnable() {
  auto* s = sysOf(*this);
  // The flag keeps an agent from entering the list twice when enabled again.
  if (!s || registered) return;
  registered = true;
  s->agents.push_back(this);
}
void NavMeshAgent::OnDisable() {
  auto* s = sysOf(*this);
  if (!s || !registered) return;
  registered = false;
  // The list holds plain pointers, so an agent has to leave it before it is destroyed. The others
  // keep their order.
  s->agents.erase(std::remove(s->agents.begin(), s->agents.end(), this), s->agents.end());
  velocity_ = {};
}
void NavMeshAgent::OnDestroy() {
  OnDisable();
}

}  // namespace ft
