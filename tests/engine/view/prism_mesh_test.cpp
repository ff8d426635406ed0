// PrismMesh geometry: closed, every triangle facing outward whatever the outline's
// winding, nothing for an outline with no area, and a cache key that tells outlines apart.
#include <gtest/gtest.h>

#include "view/prism_mesh.h"

namespace ft {

namespace {

// Signed volume by the divergence theorem: positive only when the triangles face outward.
float volume(const PrismMesh::Geometry& g) {
  float v = 0;
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Vec3 a = g.positions[g.indices[i]], b = g.positions[g.indices[i + 1]],
               c = g.positions[g.indices[i + 2]];
    v += dot(a, cross(b, c)) / 6;
  }
  return v;
}

}  // namespace

TEST(PrismMesh, TrianglesFaceOutwardForEitherWinding) {
  struct Case {
    const char* what;
    std::vector<Vec2> outline;
    float area;
  };
  const std::vector<Vec2> quad{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  std::vector<Vec2> reversed(quad.rbegin(), quad.rend());
  for (const Case& c : {Case{"counter-clockwise", quad, 2}, Case{"clockwise", reversed, 2},
                        Case{"triangle", {{0, 0}, {1, 0}, {0, 1}}, 0.5f}}) {
    SCOPED_TRACE(c.what);
    PrismMesh p;
    p.outline = c.outline;
    p.thickness = 0.1f;
    const PrismMesh::Geometry g = p.geometry();
    const size_t n = c.outline.size();
    EXPECT_EQ(g.positions.size(), 2 * n);
    EXPECT_EQ(g.indices.size(), 3 * (2 * (n - 2) + 2 * n));
    EXPECT_NEAR(volume(g), c.area * 0.1f, 1e-5);
    EXPECT_EQ(p.corners().size(), 2 * n);
  }
}

TEST(PrismMesh, AnOutlineWithoutAreaDrawsNothing) {
  for (const std::vector<Vec2>& o : {std::vector<Vec2>{}, std::vector<Vec2>{{0, 0}, {1, 0}},
                                     std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}}) {
    PrismMesh p;
    p.outline = o;
    EXPECT_TRUE(p.geometry().indices.empty()) << o.size() << " corners";
  }
}

TEST(PrismMesh, TheCacheKeyFollowsTheOutlineAndThickness) {
  PrismMesh a, b;
  a.outline = b.outline = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(a.geometryKey(), b.geometryKey());
  b.thickness = 0.2f;
  EXPECT_NE(a.geometryKey(), b.geometryKey());
  b.thickness = a.thickness;
  b.outline[2] = {0, 1.5f};
  EXPECT_NE(a.geometryKey(), b.geometryKey());
}

}  // namespace ft
