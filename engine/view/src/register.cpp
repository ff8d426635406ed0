/*
 * Describes the view components to the type registry, pairing each field's name with its member.
 * The strings stand apart from the C++ names, so renaming a member leaves the schema unchanged,
 * while editing a string changes it.
 */
#include "core/reflect.h"
#include "view/camera.h"
#include "view/light.h"
#include "view/mesh_renderer.h"
#include "view/prism_mesh.h"
#include "view/view.h"

namespace ft {

void registerViewTypes(TypeRegistry& r) {
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("background", &Camera::background)
      .field("fogDensity", &Camera::fogDensity)
      .field("fogColor", &Camera::fogColor);
  r.add<MeshRenderer>("MeshRenderer")
      .field("shape", &MeshRenderer::shape)
      .field("materials", &MeshRenderer::materials)
      .field("castShadow", &MeshRenderer::castShadow)
      .field("detail", &MeshRenderer::detail)
      .field("center", &MeshRenderer::center)
      .field("size", &MeshRenderer::size)
      .field("visible", &MeshRenderer::visible);
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient);
  // PrismMesh keeps its field list beside its own code; this call brings it in with the rest.
  registerPrismMesh(r);
}

}  // namespace ft
