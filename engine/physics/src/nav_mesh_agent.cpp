// Straight-line steering of the navigation agent.
#include <algorithm>
#include <cmath>

#include "bullet_world.h"

namespace ft {

// No route is searched: the point is only stored, so the result is true for any input, and
// velocity_ carries over into the new heading.
bool NavMeshAgent::setDestination(Vec3 d) {
  destination_ = d;
  hasPath_ = true;
  return true;
}

Vec3 NavMeshAgent::velocity() const {
  if (!isActiveAndEnabled() || isStopped || !hasPath_) return {};
  return velocity_;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0;
  Vec3 d = destination_ - transform().position();
  d.y = 0;
  return d.length();
}

void NavMeshAgent::advance(float dt, PhysicsSystem& ps) {
  if (!hasPath_ || isStopped || dt <= 0) {
    velocity_ = {};
    return;
  }
  Transform& t = transform();
  Vec3 pos = t.position();
  Vec3 to = destination_ - pos;
  to.y = 0;
  float dist = to.length();
  float room = dist - std::max(0.0f, stoppingDistance);
  // Arrival keeps hasPath_, so an agent displaced afterwards walks back. Getting past this test
  // also means dist is above zero for the division below.
  if (room <= 1e-4f) {
    velocity_ = {};
    return;
  }
  Vec3 dir = to / dist;
  Vec3 flat{velocity_.x, 0, velocity_.z};
  flat = moveTowards(flat, dir * std::max(0.0f, speed), std::max(0.0f, acceleration) * dt);
  Vec3 step = flat * dt;
  float sl = step.length();
  // Cuts the last step short: with room 0.05 and a step of 0.2, the scale is 0.25.
  if (sl > room) step = step * (room / sl);
  Vec3 next = pos + step;
  // Stay on the surface below; up to one unit up or down per frame.
  const float probe = 1.0f;
  // The ray ignores the agent's own object; a miss leaves the height unchanged.
  if (auto hit =
          ps.impl().rayTest(next + Vec3{0, probe, 0}, {0, -1, 0}, 2 * probe, false, &gameObject()))
    next.y = hit->point.y + baseOffset;
  velocity_ = (next - pos) / dt;
  t.setPosition(next);
  Vec3 face{step.x, 0, step.z};
  if (face.sqrLength() > 1e-12f) {
    Quat target = Quat::lookRotation(face.normalized());
    Quat cur = t.rotation();
    float ang = angleBetween(cur, target);
    float maxTurn = std::max(0.0f, angularSpeed) * dt;
    // With 90 left to turn and maxTurn 6, slerp covers 6/90 of the arc.
    t.setRotation(ang <= maxTurn || ang < 1e-4f ? target : slerp(cur, target, maxTurn / ang));
  }
}

}  // namespace ft
