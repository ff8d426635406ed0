/*
 * Turns prism outlines into GL meshes and caches them by geometry key, so prisms with equal keys
 * share one upload. get() builds on a miss and stamps the entry with the caller's frame; trim()
 * compares those stamps with its own argument, so both need the same frame counter.
 */
#include "prism_meshes.h"

#include <iterator>

#include "view/prism_mesh.h"

namespace ft::render_detail {

namespace {
constexpr uint32_t kKeepFrames = 600;

void release(GpuMesh& g) {
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  glDeleteVertexArrays(1, &g.vao);
  g = {};
}
}  // namespace

MeshData buildPrism(const PrismMesh& p) {
  const PrismMesh::Geometry g = p.geometry();
  MeshData m;
  m.vertices.reserve(g.positions.size() * 8);
  for (Vec3 v : g.positions) {
    const Vec3 n = v.normalized();
    m.vertices.insert(m.vertices.end(), {v.x, v.y, v.z, n.x, n.y, n.z, 0, 0});
  }
  m.indices = g.indices;
  return m;
}

PrismMeshes::~PrismMeshes() {
  for (auto& [key, e] : meshes_) release(e.mesh);
}

const GpuMesh* PrismMeshes::get(const PrismMesh& p, GLuint instanceBuffer, uint32_t frame) {
  const uint64_t key = p.geometryKey();
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    MeshData d = buildPrism(p);
    Entry e;
    // An outline without triangles is cached too, with no GL objects, so it is not rebuilt on
    // every call.
    if (!d.indices.empty()) e.mesh = uploadMesh(d, instanceBuffer);
    it = meshes_.emplace(key, e).first;
  }
  it->second.lastUsed = frame;
  return it->second.mesh.indexCount > 0 ? &it->second.mesh : nullptr;
}

void PrismMeshes::trim(uint32_t frame) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Unsigned subtraction stays right when the counter wraps: 5 - 4294967290 gives 11.
    if (frame - it->second.lastUsed > kKeepFrames) {
      release(it->second.mesh);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ft::render_detail
