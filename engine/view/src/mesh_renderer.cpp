/*
 * Maps shape names to MeshShape and back, guards material slots and works out where a placed shape
 * stands in the world. Both name lookups and the reverse read one table, so they cannot disagree.
 * Enabling lists the renderer with the ViewSystem and disabling takes it off.
 */
#include "view/mesh_renderer.h"

#include <array>
#include <utility>

#include "core/game_object.h"
#include "core/world.h"
#include "view/view_system.h"

namespace ft {

namespace {
// "prism" has no entry, so both lookups return nothing for it and a caller must handle it
// separately. meshShapeOf() repeats the count 7, which has to grow with this table.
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

std::optional<MeshShape> meshShapeOf(Name name) {
  // Built once, on the first call, so later lookups make no new Names.
  static const std::array<Name, 7> names = [] {
    std::array<Name, 7> a;
    for (size_t i = 0; i < kShapes.size(); ++i) a[i] = kShapes[i].second;
    return a;
  }();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return kShapes[i].first;
  return std::nullopt;
}

const char* meshShapeName(MeshShape s) {
  for (const auto& [k, n] : kShapes)
    if (k == s) return n;
  return "box";
}

void MeshRenderer::setMaterial(int slot, Name name) {
  if (slot < 0 || slot >= materialCount()) {
    world().logHub().write("MeshRenderer on '" + gameObject().name() + "': no material slot " +
                           std::to_string(slot) + " (it has " + std::to_string(materialCount()) +
                           "); '" + name.str() + "' not set");
    return;
  }
  materials.set(static_cast<size_t>(slot), name);
}

Name MeshRenderer::material(int slot) const {
  if (slot < 0 || slot >= materialCount()) return Name();
  return materials[static_cast<size_t>(slot)];
}

Mat4 MeshRenderer::shapeMatrix() const {
  Mat4 m = transform().worldMatrix();
  if (center.x == 0 && center.y == 0 && center.z == 0 && size.x == 1 && size.y == 1 && size.z == 1)
    return m;
  // m * T(center) * S(size), without the general product: the columns scale and the
  // origin moves to the centre.
  const Vec3 c = m.transformPoint(center);
  // Columns 0 to 2 are the axes and column 3 the origin. The centre was transformed before this
  // scaling; afterwards size would stretch it too. With an identity world matrix, center (1, 0, 0)
  // and size (2, 1, 1), the origin lands at x = 1, not 2.
  for (int i = 0; i < 3; ++i) {
    m.m[i] *= size.x;
    m.m[4 + i] *= size.y;
    m.m[8 + i] *= size.z;
  }
  m.m[12] = c.x;
  m.m[13] = c.y;
  m.m[14] = c.z;
  return m;
}

void MeshRenderer::OnEnable() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->add(*this);
}
void MeshRenderer::OnDisable() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->remove(*this);
}

}  // namespace ft
