/*
 * Button commands become forces on the rigid body, and contacts and triggers report back what came
 * of them. Platform contacts set IsGrounded, which gates the next jump and feeds the animator. The
 * death trigger ends the round through the manager, while the finish trigger only sets an animator
 * flag; completion waits until Update sees the "Dance" state. PlayerDirection carries the last
 * commanded lane from one jump to the next.
 */
#include "glass/bridge_player.h"

#include "anim/animator.h"
#include "audio/audio_source.h"
#include "core/world.h"
#include "glass/bridge_jump.h"
#include "glass/glass_game_manager.h"
#include "physics/rigidbody.h"

namespace ft::glass {

namespace {

constexpr float kMaxAngularVelocity = 30;
constexpr float kMarkerLead = 3;

}  // namespace

void Player::Awake() {
  rb = gameObject().getComponent<Rigidbody>();
  if (Rigidbody* body = rb.get()) body->setMaxAngularVelocity(kMaxAngularVelocity);
}

// This overrides whatever the scene stored in both fields. Jumps stay refused until UI::StartGame
// sets ISGAME_Running after the countdown.
void Player::Start() {
  ISGAME_Running = false;
  PlayerDirection = Direction::middle;
}

void Player::setGroundedParams(bool grounded) {
  if (Animator* a = PlayerAnimator.get()) {
    a->setBool("inAir", !grounded);
    a->setBool("IsGrounded", grounded);
  }
}

void Player::Update() {
  setGroundedParams(IsGrounded);
  const Vec3 p = transform().position();
  if (GameObject* marker = JumpDistance.get())
    marker->transform().setPosition({p.x, p.y, p.z + kMarkerLead});
  Animator* a = PlayerAnimator.get();
  if (Input::pointerDown() && IsGrounded && a) a->setTrigger("isJumping");
  // Everything below belongs to the dance, so a missing animator also means that the round is
  // never completed from here.
  if (!a || !a->isInState("Dance")) return;
  if (Confetti) Confetti->SetActive(true);
  if (Glass_GameManager* gm = Glass_GameManager::instance.get()) gm->LVL_Complete();
  // Logged once: the dance state holds its last pose for the rest of the scene.
  if (a->normalizedTime() > 1 && isAlive) {
    log("GameFinish");
    // Clearing isAlive is the latch for the log line, and it also makes jump() refuse later
    // commands.
    isAlive = false;
  }
}

void Player::OnCollisionEnter(const Contact& c) {
  if (!c.other || !c.other->compareTag("Platform")) return;
  IsGrounded = true;
  setGroundedParams(true);
}

void Player::OnCollisionExit(const Contact& c) {
  // Any ending platform contact clears the flag, even while another one holds.
  if (!c.other || !c.other->compareTag("Platform")) return;
  IsGrounded = false;
  setGroundedParams(false);
}

void Player::OnTriggerEnter(const Contact& c) {
  if (!c.other) return;
  if (c.other->compareTag("DeathTrigger")) {
    // Cleared before the manager is told, so no jump is accepted from this point on, whatever
    // GameOver does.
    isAlive = false;
    if (Glass_GameManager* gm = Glass_GameManager::instance.get()) gm->GameOver();
  }
  if (c.other->compareTag("FinishTrigger")) {
    log("finish");
    if (Animator* a = PlayerAnimator.get()) a->setBool("Finish", true);
    ISGAME_Running = false;
  }
}

void Player::BT_Left_Move() {
  jump(Direction::left);
}

void Player::BT_Right_Move() {
  jump(Direction::right);
}

void Player::jump(Direction to) {
  Glass_GameManager* gm = Glass_GameManager::instance.get();
  // Two running flags are needed: the manager's covers the whole round, while the jumper's own is
  // also cleared by GlassBreaker on a break and by the finish trigger.
  if (!gm || !isAlive || !gm->IS_GAME_RUNNING || !ISGAME_Running || !IsGrounded) return;
  if (gm->TapTo_Move_Sound) gm->TapTo_Move_Sound->play();
  Transform& t = transform();
  // For example, a left command from the middle at x = 2, z = 10 pushes -(2 + 90) = -92 sideways
  // and 10 + 320 = 330 forward.
  const JumpForces f = jumpForces(PlayerDirection, to, t.position(), t.up());
  if (Rigidbody* body = rb.get()) {
    body->addForce(f.up);
    body->addForce(f.forward);
  }
  // The lane changes only after the forces were computed from the old one. A second left in a row
  // therefore starts from left and gets no sideways push.
  PlayerDirection = to;
}

void registerBridgePlayer(TypeRegistry& r) {
  r.add<Player>("Player")
      .field("PlayerAnimator", &Player::PlayerAnimator, Need::Required)
      .field("Confetti", &Player::Confetti)
      .field("IsGrounded", &Player::IsGrounded)
      .field("JumpDistance", &Player::JumpDistance)
      .field("ISGAME_Running", &Player::ISGAME_Running)
      .field("isAlive", &Player::isAlive)
      .property<int>(
          "PlayerDirection", [](const Player& p) { return static_cast<int>(p.PlayerDirection); },
          [](Player& p, int v) {
            // Any number other than 0 or 2 becomes middle, so stored data cannot produce a
            // Direction outside the enum.
            p.PlayerDirection = v == 0   ? Direction::left
                                : v == 2 ? Direction::right
                                         : Direction::middle;
          })
      .op("BT_Left_Move", &Player::BT_Left_Move)
      .op("BT_Right_Move", &Player::BT_Right_Move);
}

}  // namespace ft::glass
