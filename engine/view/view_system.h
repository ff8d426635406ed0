// The world's view service: its cameras and lights (all of them, in the order they were
// made) and its mesh renderers (while enabled on active objects), so that finding the
// main camera or everything to draw never walks the world's objects (a crowd of
// figures is tens of thousands of them).
//
//   installView(world);                                        // once; idempotent
//   for (MeshRenderer* mr : world.system<ViewSystem>()->renderers()) ...   // renderer
//
// Blob shadows ask groundBelow() for the surface under a caster. The physics module
// answers it (installPhysics plugs its ray cast in); without an answer the ground is
// the y = 0 plane under any point above it.
//
// Without the system the components still work; Camera::main() and Light::main() then
// look through the objects.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/slot_list.h"
#include "core/world.h"
#include "view/camera.h"
#include "view/light.h"
#include "view/mesh_renderer.h"

namespace ft {

class ViewSystem : public System {
 public:
  SystemOrder order() const override { return SystemOrder::View; }
  // Walking them runs no game code, so none leaves while they are walked. Cameras and
  // lights may be inactive or disabled: check before use.
  const std::vector<MeshRenderer*>& renderers();
  const std::vector<Camera*>& cameras();
  const std::vector<Light*>& lights();

  // The height of the first surface below `from` that is not part of `caster`'s own
  // object tree, or nothing when there is none.
  using GroundQuery = std::function<std::optional<float>(const GameObject& caster, Vec3 from)>;
  void setGroundQuery(GroundQuery q) { ground_ = std::move(q); }
  std::optional<float> groundBelow(const GameObject& caster, Vec3 from) const;

  void add(MeshRenderer& c);
  void remove(MeshRenderer& c);
  void add(Camera& c);
  void remove(Camera& c);
  void add(Light& c);
  void remove(Light& c);

  // Drops the lists' empty places, whether or not anything read them this frame.
  void endFrame() override;
  // Places the renderer list holds, empty ones included (for tests of its growth).
  size_t rendererPlaces() const { return renderers_.places(); }

 private:
  SlotList<MeshRenderer, &MeshRenderer::viewSlot_> renderers_;
  SlotList<Camera, &Camera::viewSlot_> cameras_;
  SlotList<Light, &Light::viewSlot_> lights_;
  GroundQuery ground_;
};

}  // namespace ft
