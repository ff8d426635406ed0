// Player: the jumper on the glass bridge. Its two jump commands push its rigid body
// with two forces for one physics step, up along its own up axis and forward and
// sideways toward the left or right panel of the next row; gravity does the rest.
// Contacts with "Platform" objects say whether it stands; the "DeathTrigger" below
// the bridge fails the round; the "FinishTrigger" at the far end starts the dance,
// and reaching the dance state completes the round.
//
//   jumper: tag "Player", Rigidbody, BoxCollider, Animator (PlayerAnimator),
//   Player, GlassBreaker.
//   Player::BT_Left_Move / BT_Right_Move are bound to the two jump buttons.
//
// Rules: a command counts only while the jumper is alive, the round runs, it accepts
// moves (ISGAME_Running) and it stands; a refused command plays nothing and pushes
// nothing. Force A = up x 230; force B = (bx, y, z + 320) with bx from the lateral
// table by the lane it last jumped to (see bridge_jump.h). Where a jump lands is tuned
// in the scene (mass, drag, collider, where the bridge stands).
#pragma once

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {
class Animator;
class Rigidbody;
class TypeRegistry;
}  // namespace ft

namespace ft::glass {

enum class Direction { left = 0, middle = 1, right = 2 };

class Player : public Behaviour {
 public:
  Ref<Animator> PlayerAnimator;
  Ref<Rigidbody> rb;
  Ref<GameObject> Confetti;
  bool IsGrounded = false;
  Ref<GameObject> JumpDistance;
  bool ISGAME_Running = false;
  bool isAlive = true;
  Direction PlayerDirection = Direction::middle;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Contact& c) override;
  void OnCollisionExit(const Contact& c) override;
  void OnTriggerEnter(const Contact& c) override;

  void BT_Left_Move();
  void BT_Right_Move();

 private:
  void jump(Direction to);
  void setGroundedParams(bool grounded);
};

void registerBridgePlayer(TypeRegistry& r);

}  // namespace ft::glass
