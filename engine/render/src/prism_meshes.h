// The GPU meshes of PrismMesh outlines, uploaded once for each distinct outline and
// kept while they are drawn; a mesh unused for a while is let go.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "gl_common.h"

namespace ft {
class PrismMesh;
}

namespace ft::render_detail {

// The prism's triangles in the renderer's vertex layout (flat shaded: the normals only
// orient the triangles).
MeshData buildPrism(const PrismMesh& p);

class PrismMeshes {
 public:
  PrismMeshes() = default;
  PrismMeshes(const PrismMeshes&) = delete;
  PrismMeshes& operator=(const PrismMeshes&) = delete;
  ~PrismMeshes();

  // The uploaded mesh of this prism, or null when its outline draws nothing.
  const GpuMesh* get(const PrismMesh& p, GLuint instanceBuffer, uint32_t frame);
  // Lets go of meshes not drawn in the last few hundred frames.
  void trim(uint32_t frame);

 private:
  struct Entry {
    GpuMesh mesh;
    uint32_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, Entry> meshes_;
};

}  // namespace ft::render_detail
