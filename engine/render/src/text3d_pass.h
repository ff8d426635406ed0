// The 3D-text pass: TextMesh labels as glyph quads in the world (a number on a back).
#pragma once

#include <vector>

#include "render_context.h"
#include "view_cull.h"

namespace ft {
class World;
}

namespace ft::render_detail {

class Text3dPass {
 public:
  explicit Text3dPass(RenderContext& ctx);
  ~Text3dPass();
  Text3dPass(const Text3dPass&) = delete;
  Text3dPass& operator=(const Text3dPass&) = delete;

  // The glyph quads of the labels in view (no GL call).
  void prepare(World& w, const ViewCull& cull);
  // With the scene's depth test and blending still set.
  void submit();

 private:
  RenderContext& ctx_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> vertices_;  // x y z u v r g b a
};

}  // namespace ft::render_detail
