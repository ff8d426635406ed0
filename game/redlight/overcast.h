// Overcast: the weather's sky. While its object is on (the rain, switched by the round
// manager's level table) the camera's sky and fog darken and thicken and the sun
// dims; switched off, everything it changed goes back to how it was.
//
//   Rain: {"type": "Overcast", "Camera": {"ref": "cam"}, "Sun": {"ref": "sun"},
//          "Sky": "#4a5260ff", "Fog_Color": "#5a616cff", "Fog_Density": 0.022,
//          "Light_Intensity": 0.35, "Ambient": "#5a6070ff"}
#pragma once

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class Camera;
class Light;
class TypeRegistry;

class Overcast : public Behaviour {
 public:
  Ref<Camera> Camera_Ref;
  Ref<Light> Sun;
  Color Sky{0.29f, 0.32f, 0.37f, 1};
  Color Fog_Color{0.35f, 0.38f, 0.42f, 1};
  float Fog_Density = 0.02f;
  float Light_Intensity = 0.35f;
  Color Ambient{0.35f, 0.37f, 0.42f, 1};

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool applied_ = false;
  Color sky_, fogColor_, ambient_;
  float fogDensity_ = 0, intensity_ = 1;
};

void registerOvercast(TypeRegistry& r);

}  // namespace ft
