/*
 * Swaps the camera's and the light's look for its own values when enabled and puts the saved ones
 * back when disabled. OnEnable saves before it overwrites, and applied_ pairs the two calls.
 */
#include "redlight/overcast.h"

#include "core/reflect.h"
#include "view/camera.h"
#include "view/light.h"

namespace ft {

void Overcast::OnEnable() {
  // A second enable without a disable between would save the overcast values as the originals, and
  // the old look would be lost.
  if (applied_) return;
  applied_ = true;
  if (Camera* c = Camera_Ref.get()) {
    sky_ = c->background;
    fogColor_ = c->fogColor;
    fogDensity_ = c->fogDensity;
    c->background = Sky;
    c->fogColor = Fog_Color;
    c->fogDensity = Fog_Density;
  }
  if (Light* l = Sun.get()) {
    intensity_ = l->intensity;
    ambient_ = l->ambient;
    l->intensity = Light_Intensity;
    l->ambient = Ambient;
  }
}

void Overcast::OnDisable() {
  // Without a matching enable the saved fields hold nothing taken from the scene, so nothing is
  // written back.
  if (!applied_) return;
  applied_ = false;
  if (Camera* c = Camera_Ref.get()) {
    c->background = sky_;
    c->fogColor = fogColor_;
    c->fogDensity = fogDensity_;
  }
  if (Light* l = Sun.get()) {
    l->intensity = intensity_;
    l->ambient = ambient_;
  }
}

void registerOvercast(TypeRegistry& r) {
  r.add<Overcast>("Overcast")
      .field("Camera", &Overcast::Camera_Ref)
      .field("Sun", &Overcast::Sun)
      .field("Sky", &Overcast::Sky)
      .field("Fog_Color", &Overcast::Fog_Color)
      .field("Fog_Density", &Overcast::Fog_Density)
      .field("Light_Intensity", &Overcast::Light_Intensity)
      .field("Ambient", &Overcast::Ambient);
}

}  // namespace ft
