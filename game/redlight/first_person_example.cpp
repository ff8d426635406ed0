/*
 * Moves the runner from stick axes that arrive by polling, by subscription or by a direct call,
 * all ending in PlayerMovement. Awake caches the transform, camera and controller; FixedUpdate
 * picks the route, and the subscription is dropped in Broadcasting mode or on destruction.
 */
#include "redlight/first_person_example.h"

#include "core/reflect.h"
#include "core/world.h"
#include "physics/character_controller.h"
#include "ui/joystick.h"
#include "view/camera.h"

namespace ft {

namespace {
constexpr float kGroundSpeed = 7;
constexpr float kFallSpeed = 10;
constexpr float kLookDegrees = 12;
constexpr float kPitchLimit = 60;
}  // namespace

void FirstPersonExample::Awake() {
  myTransform = &transform();
  // With no main camera the look step still turns the runner and tracks the pitch, but tilts
  // nothing.
  if (Camera* cam = Camera::main()) cameraTransform = &cam->transform();
  controller = gameObject().getComponent<CharacterController>();
}

void FirstPersonExample::FixedUpdate() {
  if (!Joystic_Obj || !Joystic_Obj->activeSelf()) return;
  switch (axesInputType) {
    case GetAxis: {
      Joystick* stick = Joystick::find("Joystick");
      PlayerMovement(stick ? stick->horizontal() : 0, stick ? stick->vertical() : 0);
      break;
    }
    case BindAxes:
      if (!binded) {
        Joystick* stick = Joystick::find("Joystick");
        // binded stays false here, so the lookup is tried again on the next physics step.
        if (!stick) break;
        // The callback holds a Ref and not a bare this, so a call after this object is gone finds
        // null and does nothing.
        Ref<FirstPersonExample> self(this);
        subscription = stick->subscribeAxis([self](Vec2 a) {
          if (FirstPersonExample* me = self.get()) me->PlayerMovement(a.x, a.y);
        });
        boundStick = stick;
        binded = true;
      }
      break;
    default:
      if (binded) unbind();
      break;
  }
}

void FirstPersonExample::OnDestroy() {
  if (binded) unbind();
}

void FirstPersonExample::unbind() {
  // The stick may have gone first; the fields below are reset either way, so BindAxes can
  // subscribe afresh.
  if (Joystick* stick = boundStick.get()) stick->unsubscribeAxis(subscription);
  boundStick = nullptr;
  subscription = 0;
  binded = false;
}

void FirstPersonExample::GetPlayerAxes(float x, float y, int /*phase*/) {
  if (axesInputType == Broadcasting) PlayerMovement(x, y);
}

void FirstPersonExample::PlayerMovement(float horizontal, float vertical) {
  CharacterController* cc = controller.get();
  Transform* t = myTransform.get();
  if (!cc || !t) return;
  const bool grounded = cc->isGrounded();
  moveDirection = t->forward() * vertical + t->right() * horizontal;
  // Replaces any vertical part the axes brought in, and comes before the scaling so that the
  // ground speed multiplies the downward push too.
  moveDirection.y = -kFallSpeed;
  if (grounded) moveDirection = moveDirection * kGroundSpeed;
  cc->move(moveDirection * Time::fixedDeltaTime());
}

void FirstPersonExample::PlayerRotation(float horizontal, float vertical) {
  if (Transform* t = myTransform.get()) t->rotate({0, horizontal * kLookDegrees, 0});
  // A pitch of 55 with input 1 would reach 67 and is held at 60; the camera then gets -60 about x.
  rotation = clamp(rotation + vertical * kLookDegrees, -kPitchLimit, kPitchLimit);
  if (Transform* cam = cameraTransform.get()) {
    Vec3 e = cam->localEulerAngles();
    cam->setLocalEulerAngles({-rotation, e.y, 0});
  }
}

void registerFirstPersonExample(TypeRegistry& r) {
  r.add<FirstPersonExample>("FirstPersonExample")
      .field("axesInputType", &FirstPersonExample::axesInputType)
      .field("binded", &FirstPersonExample::binded)
      .field("rotation", &FirstPersonExample::rotation)
      .field("moveDirection", &FirstPersonExample::moveDirection)
      .field("Joystic_Obj", &FirstPersonExample::Joystic_Obj, Need::Required);
}

}  // namespace ft
