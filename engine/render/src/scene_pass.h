// The scene pass: shapes, blob shadows and particles of the main camera's view.
//
//   pass.prepare(world, camera, w, h); // view, light; walk the lists, cull, pick detail,
//                                      // shadows; sort (no GL call draws anything yet)
//   pass.submitSolid();                // sky, opaque, shadows, see-through
//   ...                                // 3D text goes here, under the particles
//   pass.submitParticles();
#pragma once

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "prism_meshes.h"
#include "render_context.h"
#include "view_cull.h"

namespace ft {
class Camera;
class ViewSystem;
class World;
}  // namespace ft

namespace ft::render_detail {

class ScenePass {
 public:
  explicit ScenePass(RenderContext& ctx) : ctx_(ctx) {}

  void prepare(World& w, Camera& cam, int width, int height);
  void submitSolid();
  void submitParticles();
  const ViewCull& cull() const { return *cull_; }

 private:
  struct BatchKey {
    MeshShape shape;
    int lod;
    GLuint texture;
    bool operator<(const BatchKey& o) const {
      return std::tie(shape, lod, texture) < std::tie(o.shape, o.lod, o.texture);
    }
    bool operator==(const BatchKey& o) const = default;
  };
  struct Sorted {
    float depth;
    BatchKey key;
    Instance inst;
  };

  void begin(Camera& cam, int width, int height);
  void gather(World& w);
  void sort();
  void setUniforms();
  // The program a batch is drawn with (built now, so that it gets the frame's uniforms).
  GLuint programOf(const BatchKey& key, bool opaque);
  void gatherShape(World& w, ViewSystem& views, MeshRenderer& mr);
  void submitPrisms();
  void gatherParticles(World& w);

  RenderContext& ctx_;
  // The prepared frame's view and light.
  struct Frame {
    Mat4 viewProj;
    Vec3 camPos, camRight, camUp, lightDir, lightColor, ambient;
    Color sky, fogColor;
    float fogDensity = 0;
  } frame_;
  std::optional<ViewCull> cull_;
  // Per-frame lists kept between frames so that their storage is reused.
  std::map<BatchKey, std::vector<Instance>> opaque_;
  std::vector<Sorted> transparent_;
  std::vector<Instance> shadows_, particles_, run_;
  // MeshRenderer shape "prism" with a PrismMesh: one draw each, after the batches.
  PrismMeshes prismMeshes_;
  std::vector<std::pair<const GpuMesh*, Instance>> prisms_;
  uint32_t frames_ = 0;
  size_t sinceFlush_ = 0;
};

}  // namespace ft::render_detail
