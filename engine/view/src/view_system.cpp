/*
 * Holds the lists of renderers, cameras and lights that components join and leave. Each getter
 * compacts its list before handing it out, so callers meet no empty places left by removals.
 */
#include "view/view_system.h"

#include "view/camera.h"
#include "view/light.h"
#include "view/mesh_renderer.h"

namespace ft {

const std::vector<MeshRenderer*>& ViewSystem::renderers() {
  renderers_.compact();
  return renderers_.items();
}
const std::vector<Camera*>& ViewSystem::cameras() {
  cameras_.compact();
  return cameras_.items();
}
const std::vector<Light*>& ViewSystem::lights() {
  lights_.compact();
  return lights_.items();
}

void ViewSystem::endFrame() {
  renderers_.compact();
  cameras_.compact();
  lights_.compact();
}

void ViewSystem::add(MeshRenderer& c) {
  renderers_.add(c);
}
void ViewSystem::remove(MeshRenderer& c) {
  renderers_.remove(c);
}
void ViewSystem::add(Camera& c) {
  cameras_.add(c);
}
void ViewSystem::remove(Camera& c) {
  cameras_.remove(c);
}
void ViewSystem::add(Light& c) {
  lights_.add(c);
}
void ViewSystem::remove(Light& c) {
  lights_.remove(c);
}

std::optional<float> ViewSystem::groundBelow(const GameObject& caster, Vec3 from) const {
  // A query that finds nothing falls through to the y = 0 plane, just as having no query does. A
  // point at y = 0 still gets 0; one at y = -1 gets nothing.
  if (ground_)
    if (std::optional<float> y = ground_(caster, from)) return y;
  if (from.y >= 0) return 0.0f;
  return std::nullopt;
}

}  // namespace ft
