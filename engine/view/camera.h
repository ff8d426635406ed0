// Cameras: the point of view the desktop player draws from, and the pointer's rays.
//
//   Camera* cam = Camera::main();                  // the enabled camera tagged "MainCamera"
//   Ray r = cam->screenPointToRay(Input::pointerPosition());
//
// Screen points are pixels of World::screenSize(), origin at the top left.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

class TypeRegistry;

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500;
  Color background{0.55f, 0.75f, 0.95f, 1};  // the sky
  float fogDensity = 0;                      // 0: no fog
  Color fogColor{0.8f, 0.85f, 0.9f, 1};

  // The enabled camera on an active object tagged "MainCamera", else the first enabled one.
  static Camera* main();
  Ray screenPointToRay(Vec2 screenPx) const;
  // Pixel position of a world point (z: distance along the view axis; < 0 behind).
  Vec3 worldToScreenPoint(Vec3 world) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

 protected:
  // Listed from creation on: an Awake may look for one whose object comes later.
  void onAttached() override;
  void onDetached() override;

 private:
  friend class ViewSystem;
  int viewSlot_ = -1;  // index in ViewSystem's list while listed
};

}  // namespace ft
