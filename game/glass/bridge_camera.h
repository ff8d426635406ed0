// BridgeCamera: the glass scene's camera rig. It follows the jumper along the bridge
// from behind and above, eased, and stays at the bridge when the jumper falls through,
// moving to fallOffset over the hole and tipping down by fallPitch, so that the fall
// into the drop is watched from above. While `overviewWhile`
// is on view (the start countdown) it rises to the overview pose instead, high over the bridge and
// pitched down, so that every row's safe-panel hint is in sight; then it comes back behind the
// jumper.
//
//   rig: BridgeCamera with target = the jumper, offset = (0, 3.2, -6),
//   overviewWhile = the countdown, overviewPosition = a point over the bridge,
//   overviewPitch = degrees added to the camera's own pitch, overviewFog = the camera's
//   fog density there (the hall's fog would veil the far rows); the camera is a child.
#pragma once

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {
class Camera;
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
  Ref<GameObject> overviewWhile;
  Vec3 overviewPosition;
  float overviewPitch = 0;
  float overviewFog = 0;
  Vec3 fallOffset{0, 3.2f, -6};  // used instead of offset once the target is below
  float fallPitch = 0;           // degrees added while the target is below followBelow

  void Start() override;
  void Update() override;

  // Whether the rig is heading for the overview pose.
  bool overview() const;

 private:
  Vec3 goal() const;
  void pose();
  bool falling() const;
  float goalPitch() const;
  float blend_ = 0;  // 0 following, 1 at the overview
  float pitch_ = 0;  // degrees added to the camera's own pitch now
  float fog_ = 0;    // the camera's own fog density
  Ref<Camera> camera_;
};

void registerBridgeCamera(TypeRegistry& r);

}  // namespace ft::glass
