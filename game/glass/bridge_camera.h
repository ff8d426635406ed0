// BridgeCamera: the glass scene's camera rig. It follows the jumper along the bridge
// from behind and above, eased, and stays at the bridge when the jumper falls through
// so the fall is seen from above.
//
//   rig: BridgeCamera with target = the jumper, offset = (0, 3.2, -6); the camera is a
//   child of the rig.
#pragma once

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {
class Transform;
class TypeRegistry;
}  // namespace ft

namespace ft::glass {

class BridgeCamera : public Behaviour {
 public:
  Ref<Transform> target;
  Vec3 offset{0, 3.2f, -6};
  float ease = 4;          // fraction of the remaining way per second
  float followBelow = -2;  // the rig stops following the target's height below this y

  void Start() override;
  void Update() override;

 private:
  Vec3 goal() const;
};

void registerBridgeCamera(TypeRegistry& r);

}  // namespace ft::glass
