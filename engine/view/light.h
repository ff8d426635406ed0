// The scene's sun: one directional light shining along its object's forward (+Z) axis.
//
//   auto* sun = obj.addComponent<Light>();
//   obj.transform().setEulerAngles({50, 30, 0});   // down and to the side
//   sun->intensity = 1.1f;
//
// The renderer uses the first enabled Light on an active object, in the order they were
// made (Light::main()); without one it lights the scene from above with a default sun.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
  Color ambient{0.45f, 0.45f, 0.5f, 1};  // added to every surface, lit or not

  Vec3 direction() const;  // where the light travels: the object's forward
  static Light* main();

 protected:
  // Listed from creation on: an Awake may look for one whose object comes later.
  void onAttached() override;
  void onDetached() override;

 private:
  friend class ViewSystem;
  int viewSlot_ = -1;  // index in ViewSystem's list while listed
};

}  // namespace ft
