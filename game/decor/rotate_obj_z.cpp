#include "decor/rotate_obj_z.h"

#include <cmath>

#include "core/reflect.h"
#include "core/transform.h"
#include "core/world.h"

namespace ft {

void Rotate_OBJ_Z::Start() {
  angle = transform().localEulerAngles();
}

void Rotate_OBJ_Z::Update() {
  // Slow motion and pauses (the glass home screen holds the scale at 0) stop the spin.
  if (Time::timeScale() != 1.0f) return;
  if (Left)
    angle.z += Value;
  else if (right)
    angle.z -= Value;
  else
    return;
  // Kept within one turn so that hours of spinning lose no precision.
  angle.z = std::fmod(angle.z, 360.0f);
  transform().setLocalEulerAngles(angle);
}

void registerRotateObjZ(TypeRegistry& r) {
  r.add<Rotate_OBJ_Z>("Rotate_OBJ_Z")
      .field("Left", &Rotate_OBJ_Z::Left)
      .field("right", &Rotate_OBJ_Z::right)
      .field("Value", &Rotate_OBJ_Z::Value)
      .field("angle", &Rotate_OBJ_Z::angle);
}

}  // namespace ft
