#include "view/prism_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/reflect.h"

namespace ft {

namespace {
// Twice the signed area of the outline, x across and z up the page (positive:
// counter-clockwise there).
float signedArea2(const std::vector<Vec2>& o) {
  float a = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const Vec2 p = o[i], q = o[(i + 1) % o.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}
}  // namespace

PrismMesh::Geometry PrismMesh::geometry() const {
  Geometry g;
  const size_t n = outline.size();
  if (n < 3 || std::fabs(signedArea2(outline)) < 1e-10f) return g;
  // One winding for all: counter-clockwise with x across and z up the page.
  std::vector<Vec2> o = outline;
  if (signedArea2(o) < 0) std::reverse(o.begin(), o.end());
  const float h = std::fabs(thickness) * 0.5f;
  const auto un = static_cast<uint32_t>(n);
  for (Vec2 p : o) g.positions.push_back({p.x, h, p.y});
  for (Vec2 p : o) g.positions.push_back({p.x, -h, p.y});
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
    g.indices.insert(g.indices.end(), {a, b, c});
  };
  for (uint32_t i = 1; i + 1 < un; ++i) {
    tri(0, i + 1, i);             // top, facing +y
    tri(un, un + i, un + i + 1);  // bottom, facing -y
  }
  for (uint32_t i = 0; i < un; ++i) {
    const uint32_t j = (i + 1) % un;
    tri(i, j, un + j);  // side, facing away from the inside
    tri(i, un + j, un + i);
  }
  return g;
}

std::vector<Vec3> PrismMesh::corners() const {
  std::vector<Vec3> c;
  const float h = std::fabs(thickness) * 0.5f;
  for (Vec2 p : outline) c.push_back({p.x, h, p.y});
  for (Vec2 p : outline) c.push_back({p.x, -h, p.y});
  return c;
}

float PrismMesh::boundingRadius() const {
  float r2 = 0;
  for (Vec2 p : outline) r2 = std::max(r2, p.x * p.x + p.y * p.y);
  return std::sqrt(r2 + thickness * thickness * 0.25f);
}

uint64_t PrismMesh::geometryKey() const {
  // FNV-1a over the exact bits: equal data, equal key.
  uint64_t k = 1469598103934665603ULL;
  auto mix = [&](float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    for (int i = 0; i < 4; ++i) {
      k ^= (b >> (8 * i)) & 0xffu;
      k *= 1099511628211ULL;
    }
  };
  mix(thickness);
  for (Vec2 p : outline) mix(p.x), mix(p.y);
  return k;
}

void registerPrismMesh(TypeRegistry& r) {
  r.add<PrismMesh>("PrismMesh")
      .field("outline", &PrismMesh::outline)
      .field("thickness", &PrismMesh::thickness);
}

}  // namespace ft
