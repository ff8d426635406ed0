/*
 * Picks one point in the world each frame and stretches the eye beams to it. Update first asks
 * chooseTarget, which reads the player's state and the round's list of dying bots, then keeps the
 * point for target() and places the beams.
 */
#include "redlight/laser_aim.h"

#include <limits>

#include "core/reflect.h"
#include "core/world.h"
#include "redlight/bot_ai.h"
#include "redlight/game_manager.h"
#include "redlight/player_movement.h"

namespace ft {

Vec3 Laser_Aim::chooseTarget() const {
  PlayerMovement* p = Player.get();
  const Vec3 up{0, Chest_Height, 0};
  // With no player there is nothing to measure from, so the beams meet 20 units ahead of this
  // object.
  if (!p) return transform().position() + transform().forward() * 20.0f;
  const Vec3 pp = p->transform().position();
  if (p->isDying) return pp + up;
  if (GameManager* gm = GameManager::instance.get()) {
    float best = std::numeric_limits<float>::max();
    Vec3 at;
    // Only a dying bot can be a shot one: the round keeps those, in the crowd's order.
    for (const GameManager::DyingBot& b : gm->dyingBots()) {
      const BotAI* ai = b.bot;
      if (!ai->isDying || !ai->isInDeathZone) continue;
      const Vec3 bp = b.at->position();
      const float d = distance(bp, pp);
      // Strictly less: of two bots equally far from the player, the earlier in the list stays the
      // target.
      if (d < best) {
        best = d;
        at = bp;
      }
    }
    if (best < std::numeric_limits<float>::max()) return at + up;
  }
  return pp + up;
}

void Laser_Aim::Update() {
  target_ = chooseTarget();
  for (size_t i = 0; i < Beams.size() && i < Eyes.size(); ++i) {
    Transform* beam = Beams[i].get();
    Transform* eye = Eyes[i].get();
    if (!beam || !eye) continue;
    const Vec3 from = eye->position();
    const Vec3 d = target_ - from;
    const float len = d.length();
    // With almost no length there is no direction to turn to, so the beam keeps its last pose.
    if (len < 1e-3f) continue;
    // The box is centred on its position: an eye at z 0 and a target at z 8 give centre 4 and
    // length 8.
    beam->setPosition(from + d * 0.5f);
    beam->setRotation(Quat::lookRotation(d));
    beam->setLocalScale({Beam_Width, Beam_Width, len});
  }
}

void registerLaserAim(TypeRegistry& r) {
  r.add<Laser_Aim>("Laser_Aim")
      .field("Player", &Laser_Aim::Player, Need::Required)
      .field("Eyes", &Laser_Aim::Eyes)
      .field("Beams", &Laser_Aim::Beams)
      .field("Beam_Width", &Laser_Aim::Beam_Width)
      .field("Chest_Height", &Laser_Aim::Chest_Height);
}

}  // namespace ft
