#include "view/mesh_renderer.h"

#include <array>
#include <utility>

#include "core/world.h"
#include "view/view_system.h"

namespace ft {

namespace {
constexpr std::array<std::pair<MeshShape, const char*>, 7> kShapes{{
    {MeshShape::Box, "box"},
    {MeshShape::Sphere, "sphere"},
    {MeshShape::Capsule, "capsule"},
    {MeshShape::Cylinder, "cylinder"},
    {MeshShape::Plane, "plane"},
    {MeshShape::Quad, "quad"},
    {MeshShape::Cone, "cone"},
}};
}  // namespace

std::optional<MeshShape> meshShapeFromName(std::string_view name) {
  for (const auto& [s, n] : kShapes)
    if (name == n) return s;
  return std::nullopt;
}

const char* meshShapeName(MeshShape s) {
  for (const auto& [k, n] : kShapes)
    if (k == s) return n;
  return "box";
}

void MeshRenderer::setMaterial(int slot, std::string name) {
  if (slot < 0 || slot >= materialCount()) {
    world().logHub().write("MeshRenderer on '" + gameObject().name() + "': no material slot " +
                           std::to_string(slot) + " (it has " + std::to_string(materialCount()) +
                           "); '" + name + "' not set");
    return;
  }
  materials[static_cast<size_t>(slot)] = std::move(name);
}

const std::string& MeshRenderer::material(int slot) const {
  static const std::string kNone;
  if (slot < 0 || slot >= materialCount()) return kNone;
  return materials[static_cast<size_t>(slot)];
}

void MeshRenderer::OnEnable() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->add(*this);
}
void MeshRenderer::OnDisable() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->remove(*this);
}

}  // namespace ft
