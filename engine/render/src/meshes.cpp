// The unit shapes. Triangles are emitted so that the standard cross product of their
// edges points outward; the renderer sets the front face to match.
#include <cmath>

#include "gl_common.h"
#include "view/mesh_renderer.h"

namespace ft::render_detail {

namespace {

struct Builder {
  MeshData m;
  uint32_t vertex(Vec3 p, Vec3 n, float u, float v) {
    float* d = nullptr;
    size_t at = m.vertices.size();
    m.vertices.resize(at + 8);
    d = m.vertices.data() + at;
    d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = n.x, d[4] = n.y, d[5] = n.z, d[6] = u, d[7] = v;
    return static_cast<uint32_t>(at / 8);
  }
  Vec3 pos(uint32_t i) const {
    const float* d = m.vertices.data() + i * 8;
    return {d[0], d[1], d[2]};
  }
  Vec3 nrm(uint32_t i) const {
    const float* d = m.vertices.data() + i * 8;
    return {d[3], d[4], d[5]};
  }
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    Vec3 cr = cross(pos(b) - pos(a), pos(c) - pos(a));
    if (cr.sqrLength() < 1e-14f) return;  // degenerate at a pole
    if (dot(cr, nrm(a) + nrm(b) + nrm(c)) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  void quad(Vec3 o, Vec3 du, Vec3 dv, Vec3 n) {
    uint32_t a = vertex(o, n, 0, 0), b = vertex(o + du, n, 1, 0);
    uint32_t c = vertex(o + du + dv, n, 1, 1), d = vertex(o + dv, n, 0, 1);
    tri(a, b, c);
    tri(a, c, d);
  }
  // A surface of revolution about Y through profile points (radius, y, normal r, normal y);
  // a hard edge is two points at the same place with different normals.
  struct P {
    float r, y, nr, ny;
  };
  void lathe(const std::vector<P>& prof, int seg) {
    std::vector<uint32_t> prev;
    for (size_t i = 0; i < prof.size(); ++i) {
      std::vector<uint32_t> ring;
      for (int j = 0; j <= seg; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(seg);
        float a = t * 2 * kPi, c = std::cos(a), s = std::sin(a);
        const P& p = prof[i];
        ring.push_back(vertex({p.r * c, p.y, p.r * s}, Vec3{p.nr * c, p.ny, p.nr * s}.normalized(),
                              t, static_cast<float>(i) / static_cast<float>(prof.size() - 1)));
      }
      bool hardEdge = i > 0 && prof[i].r == prof[i - 1].r && prof[i].y == prof[i - 1].y;
      if (!prev.empty() && !hardEdge)
        for (int j = 0; j < seg; ++j) {
          auto jj = static_cast<size_t>(j);
          tri(prev[jj], prev[jj + 1], ring[jj + 1]);
          tri(prev[jj], ring[jj + 1], ring[jj]);
        }
      prev = std::move(ring);
    }
  }
};

void sphereArc(std::vector<Builder::P>& prof, float cy, float r, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    prof.push_back({r * std::cos(a), cy + r * std::sin(a), std::cos(a), std::sin(a)});
  }
}

}  // namespace

MeshData buildShape(int shapeIndex, Lod lod) {
  const auto shape = static_cast<MeshShape>(shapeIndex);
  const int li = static_cast<int>(lod);
  Builder b;
  switch (shape) {
    case MeshShape::Box: {
      if (lod == Lod::Low) {
        // A box a few pixels tall is lit per vertex: a normal per face corner, so that
        // each face is lit as one (the flat shading's light, with no per-pixel work).
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int a = 0; a < 3; ++a)
          for (float side : {-0.5f, 0.5f}) {
            const Vec3 n = axes[a] * (side * 2);
            const Vec3 du = axes[(a + 1) % 3], dv = axes[(a + 2) % 3];
            b.quad(n * 0.5f - du * 0.5f - dv * 0.5f, du, dv, n);
          }
        break;
      }
      // Eight shared corners: the shader takes each face's normal from the surface itself
      // (flat shading), so a box costs a third of the vertices of one with a normal per
      // face corner. The corner normals only orient the triangles outward.
      uint32_t v[8];
      for (int i = 0; i < 8; ++i) {
        Vec3 p{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        v[i] = b.vertex(p, p.normalized(), 0, 0);
      }
      const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                               {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
      for (const auto& q : faces) {
        b.tri(v[q[0]], v[q[1]], v[q[2]]);
        b.tri(v[q[0]], v[q[2]], v[q[3]]);
      }
      break;
    }
    case MeshShape::Plane:
      b.quad({-0.5f, 0, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
      break;
    case MeshShape::Quad:
      b.quad({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
      break;
    case MeshShape::Sphere: {
      const int rings[3] = {12, 6, 3}, segs[3] = {20, 10, 5};
      std::vector<Builder::P> prof;
      sphereArc(prof, 0, 0.5f, -kPi / 2, kPi / 2, rings[li]);
      b.lathe(prof, segs[li]);
      break;
    }
    case MeshShape::Capsule: {
      const int caps[3] = {5, 2, 1}, segs[3] = {16, 8, 4};
      std::vector<Builder::P> prof;
      sphereArc(prof, -0.5f, 0.5f, -kPi / 2, 0, caps[li]);
      sphereArc(prof, 0.5f, 0.5f, 0, kPi / 2, caps[li]);
      b.lathe(prof, segs[li]);
      break;
    }
    case MeshShape::Cylinder: {
      const int segs[3] = {20, 10, 5};
      b.lathe({{0, -1, 0, -1},
               {0.5f, -1, 0, -1},
               {0.5f, -1, 1, 0},
               {0.5f, 1, 1, 0},
               {0.5f, 1, 0, 1},
               {0, 1, 0, 1}},
              segs[li]);
      break;
    }
    case MeshShape::Cone: {
      const int segs[3] = {20, 10, 5};
      float ny = 0.5f / std::sqrt(1.25f), nr = 1.0f / std::sqrt(1.25f);
      b.lathe(
          {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}},
          segs[li]);
      break;
    }
  }
  return std::move(b.m);
}

}  // namespace ft::render_detail
