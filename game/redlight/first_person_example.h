// FirstPersonExample: the runner's locomotion on a character controller, driven by the
// on-screen joystick "Joystick", and an optional look step.
//
//   axesInputType 0 (GetAxis): each physics step reads the stick's axes and moves.
//   axesInputType 1 (BindAxes): subscribes to the stick's axis callback once; the
//                  movement follows the stick's own callbacks.
//   axesInputType 2 (Broadcasting): code or a bound event calls GetPlayerAxes(x, y, phase).
//
// Rules: nothing moves while Joystic_Obj is inactive (its own flag). On the ground the
// runner moves at 7 units/s per unit of axis and is pressed down at 70 units/s; in the
// air it drifts at 1 unit/s and falls at 10 units/s. The look step turns the runner by
// 12 degrees per unit and tilts the camera, its pitch held within -60..60.
#pragma once

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class CharacterController;
class Joystick;
class Transform;
class TypeRegistry;

enum AxesInputType { GetAxis = 0, BindAxes = 1, Broadcasting = 2 };

class FirstPersonExample : public Behaviour {
 public:
  int axesInputType = GetAxis;
  Ref<GameObject> Joystic_Obj;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // The stick's axis event in Broadcasting mode; `phase` is the touch phase (unused).
  void GetPlayerAxes(float x, float y, int phase);
  // Look step for a look control.
  void PlayerRotation(float horizontal, float vertical);
  // One movement step with the stick's axes.
  void PlayerMovement(float horizontal, float vertical);

  bool bound() const { return binded; }
  Vec3 velocity() const { return moveDirection; }
  float pitch() const { return rotation; }

 private:
  void unbind();

  bool binded = false;
  Ref<Transform> myTransform;
  Ref<Transform> cameraTransform;
  Ref<CharacterController> controller;
  float rotation = 0;
  Vec3 moveDirection;
  Ref<Joystick> boundStick;
  int subscription = 0;

  friend void registerFirstPersonExample(TypeRegistry& r);
};

void registerFirstPersonExample(TypeRegistry& r);

}  // namespace ft
