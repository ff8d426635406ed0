// PrismMesh: a flat convex shape of its own for a MeshRenderer, given by its corners:
// a prism whose cross-section is `outline` (x, z in local units) and whose height is
// `thickness` along local y, centred on the object's origin. A cookie's pieces, a tile,
// a shard: anything the unit primitives do not cover.
//
//   auto* p = piece.addComponent<PrismMesh>();
//   p->outline = {{0, 0}, {0.4f, 0}, {0.3f, 0.25f}};
//   p->thickness = 0.06f;
//   piece.addComponent<MeshRenderer>()->shape = "prism";   // draw this object's PrismMesh
//
// Rules and limits:
// - The outline is the corners of a convex polygon in order, either winding; fewer than
//   three corners, or a polygon with no area, draws nothing.
// - The renderer draws it flat shaded in the colour of the MeshRenderer's material slot 0
//   (no texture), opaque, with no blob shadow, and builds its triangles once for each
//   distinct outline.
// - corners() gives the prism's eight-or-more corner points, the points a MeshCollider
//   of the same shape takes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/component.h"
#include "core/math.h"

namespace ft {

class TypeRegistry;

class PrismMesh : public Component {
 public:
  std::vector<Vec2> outline;
  float thickness = 0.1f;

  // Triangles of the prism, each wound so that its edges' cross product points outward.
  struct Geometry {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;  // three per triangle
  };
  // Empty when the outline has fewer than three corners or no area.
  Geometry geometry() const;
  // The top and bottom corners, in local units.
  std::vector<Vec3> corners() const;
  // Radius of a sphere about the origin holding the prism, in local units.
  float boundingRadius() const;
  // Equal for equal outlines and thickness (the renderer's cache key).
  uint64_t geometryKey() const;
};

void registerPrismMesh(TypeRegistry& r);

}  // namespace ft
