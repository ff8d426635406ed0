// Move-and-slide for the character controller: lift for steps, slide sideways,
// settle down, each phase a few convex sweeps of the capsule.
#include <algorithm>
#include <cmath>

#include "bullet_world.h"

namespace ft {

using namespace physics_detail;

namespace {

// Gathers the nearest blocking hit of one capsule sweep. moveController makes a fresh one per
// sweep, so frac still at 1 means the path was clear; otherwise normal holds the world-space unit
// normal of the surface that stopped it.
struct SweepCb : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* me;
  const GameObject* root;
  btVector3 dir;
  btVector3 normal{0, 0, 0};
  btScalar frac = 1;
  SweepCb(const btCollisionObject* m, const GameObject* r, btVector3 d) : me(m), root(r), dir(d) {}
  // Replaces Bullet's group and mask test, so only the checks here decide what can block the
  // capsule.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (co == me) return false;
    Body* b = bodyOf(co);
    if (!b || b->dead || b->isTrigger()) return false;
    // Its own object's colliders and body are part of it.
    if (b->self == root || b->object == root || b->object->transform().isChildOf(root->transform()))
      return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we are leaving or gliding along do not stop us.
    if (n.dot(dir) >= -1e-4f) return 1;
    if (r.m_hitFraction < frac) {
      frac = r.m_hitFraction;
      normal = n.normalized();
      m_closestHitFraction = frac;
    }
    return r.m_hitFraction;
  }
};

enum class Phase { Up, Side, Down };

}  // namespace

int PhysicsSystem::Impl::moveController(CharacterController& cc, Vec3 motion) {
  sync();
  Body* b = cc.body;
  Transform& t = cc.transform();
  float fdt = world.time().fixedDeltaTime;
  if (!b || !b->co) {
    t.translate(motion);
    cc.setResult(false, CollisionFlags::None, fdt > 0 ? motion / fdt : Vec3{});
    return CollisionFlags::None;
  }
  // The unchecked cast relies on the body's last shape being convex.
  auto* shape = static_cast<btConvexShape*>(b->shapes.back().get());
  const float skin = std::max(1e-4f, cc.skinWidth);
  // A limit of 45 degrees gives about 0.707: a normal whose y is at least that is walkable. The
  // clamp keeps the cosine from going negative.
  const float cosLimit = std::cos(clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  const Vec3 start = t.transformPoint(cc.center);
  Vec3 pos = start;
  int flags = CollisionFlags::None;
  bool grounded = false;
  bool wasGrounded = cc.isGrounded();

  auto slide = [&](Vec3 m, Phase phase) {
    // Each hit uses up one pass and bends what is left of the motion; anything remaining after
    // four passes is dropped.
    for (int iter = 0; iter < 4; ++iter) {
      float len = m.length();
      if (len < 1e-6f) return;
      Vec3 dir = m / len;
      SweepCb cb(b->co.get(), &cc.gameObject(), bt(dir));
      btTransform from(btQuaternion::getIdentity(), bt(pos));
      btTransform to(btQuaternion::getIdentity(), bt(pos + m));
      dyn.convexSweepTest(shape, from, to, cb, 0);
      if (cb.frac >= 1) {
        pos += m;
        return;
      }
      float dist = cb.frac * len;
      // Stops a skin width short, but never backs up. With len 1, frac 0.5 and skin 0.08 the
      // capsule moves 0.42, and the rest to slide is 0.5.
      pos += dir * std::max(0.0f, dist - skin);
      Vec3 n = fromBt(cb.normal);
      if (n.y > 0.05f && phase == Phase::Down) {
        flags |= CollisionFlags::Below;
        grounded = true;
      } else if (n.y < -0.5f) {
        flags |= CollisionFlags::Above;
      } else if (phase == Phase::Side) {
        flags |= CollisionFlags::Sides;
      }
      if (phase == Phase::Down && n.y >= cosLimit) return;  // standing on walkable ground
      Vec3 rest = dir * (len - dist);
      // With n = (-0.8,0.6,0) and rest (1,0,0), the raw normal would turn the push into a climb of
      // 0.48; flattened to (-1,0,0) it leaves nothing. A vertical normal has no flat part and is
      // kept.
      if (phase == Phase::Side && n.y < cosLimit) {
        // Too steep to climb: treat it as an upright wall.
        Vec3 flat{n.x, 0, n.z};
        n = flat.sqrLength() > 1e-8f ? flat.normalized() : n;
      }
      if (phase == Phase::Up) return;
      m = rest - n * dot(rest, n);
      if (phase == Phase::Side) m.y = std::max(m.y, 0.0f);
    }
  };

  Vec3 side{motion.x, 0, motion.z};
  // Steps are climbed only when the last move ended grounded and this one goes sideways, so a jump
  // gets no extra height.
  float lift = (wasGrounded && side.sqrLength() > 1e-12f) ? std::max(0.0f, cc.stepOffset) : 0;
  float up = std::max(0.0f, motion.y) + lift;
  float before = pos.y;
  if (up > 0) slide({0, up, 0}, Phase::Up);
  // Only height really gained is given back: a lift of 0.3 under a ceiling that allows 0.1 makes
  // the way down 0.1 longer, not 0.3.
  float lifted = std::min(lift, pos.y - before);
  slide(side, Phase::Side);
  float down = std::max(0.0f, -motion.y) + std::max(0.0f, lifted);
  // Ground is detected only in this phase, so a move with neither downward motion nor a lift
  // reports not grounded.
  if (down > 0) slide({0, -down, 0}, Phase::Down);

  t.setPosition(t.position() + (pos - start));
  givePose(*b, btTransform(btQuaternion::getIdentity(), bt(pos)));
  updateAabb(*b->co);
  t.worldMatrix();  // clean, so that an ancestor's move gives it a new version again
  b->lastVersion = t.version();
  // The velocity comes from the distance covered, so pushing straight into a wall reports about
  // zero.
  cc.setResult(grounded, flags, fdt > 0 ? (pos - start) / fdt : Vec3{});
  return flags;
}

}  // namespace ft
