// Rotate_OBJ_Z: spins its object about its local z axis by Value degrees every frame,
// but only while the game runs at normal speed (time scale exactly 1).
//
//   {"type": "Rotate_OBJ_Z", "Value": 4}   // 240 degrees a second at 60 frames a second
//
// Rules: Left turns toward increasing z and wins over right; with neither set the
// object does not turn. The x and y angles stay as they were on the first frame (the
// spinner keeps its own copy, `angle`, and writes all three each frame it turns). The
// step is per frame, so the spin rate follows the frame rate.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

class TypeRegistry;

class Rotate_OBJ_Z : public Behaviour {
 public:
  bool Left = true;
  bool right = false;
  float Value = 4;  // degrees per frame
  Vec3 angle;       // local Euler angles, taken on the first frame

  void Start() override;
  void Update() override;
};

void registerRotateObjZ(TypeRegistry& r);

}  // namespace ft
