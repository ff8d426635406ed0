// What every pass of the renderer shares: the programs, the unit meshes, the textures,
// the font, the material library and the frame's figures.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>

#include "gl_common.h"
#include "render/renderer.h"
#include "view/materials.h"
#include "view/mesh_renderer.h"

namespace ft {
class World;
}

namespace ft::render_detail {

inline constexpr int kShapeCount = 7;
inline constexpr int kLodCount = 3;

// One instance of a unit shape: the layout the mesh VAOs read (uploadMesh).
struct Instance {
  float m[16];
  Color color;
  float params[4];  // emissive, textured, depth (for sorting only), -
};
static_assert(sizeof(Instance) == 24 * sizeof(float));

struct ResolvedMaterial {
  Color color;
  GLuint texture = 0;
  bool emissive = false;
};

// How a shape's colour is lit: each is a program of its own (shaders.h).
enum class MeshLight { Smooth, Flat, SmoothTextured, FlatTextured, VertexLit };
inline constexpr int kMeshLightCount = 5;

// What the UI shader makes of a quad's pixels: each a program of its own (kUiFs).
enum class UiLook { Sampled, Round, Rounded };
inline constexpr int kUiLookCount = 3;

struct Programs {
  GLuint mesh[kMeshLightCount] = {};  // by MeshLight; 0 until a shape needs it
  GLuint shadow = 0, particle = 0, text3d = 0;
};

class RenderContext {
 public:
  explicit RenderContext(RenderOptions options);  // a current GL context
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  const RenderOptions& options() const { return opt_; }
  const Programs& programs() const { return programs_; }
  // Mesh programs and the radial UI fill are built the first time something needs them:
  // one in use costs the driver about 1.5 MiB (its compiled shaders), and most scenes use
  // only a few. The three plain UI looks, which a turn of the game all uses, are built at
  // the start.
  GLuint meshProgram(MeshLight light);
  GLuint uiProgram(UiLook look, bool radialFill);
  GLuint whiteTexture() const { return white_.id; }
  const FontAtlas& font() const { return font_; }
  bool fontOk() const { return fontOk_; }
  RenderStats& stats() { return stats_; }
  Vec2 screen() const { return screen_; }
  void setScreen(Vec2 s) { screen_ = s; }
  // Screen pixels per reference pixel of a 1280x720 layout (the UI's own rule).
  float uiScale() const { return screen_.y > 0 ? screen_.y / 720.0f : 1.0f; }

  void warnOnce(World& w, const std::string& line);
  // A texture file, loaded once; null when it cannot be read.
  const Texture* texture(const std::filesystem::path& file, bool repeat);
  const ResolvedMaterial& material(World& w, Name name);
  // One instanced draw of `n` copies of a unit shape.
  void drawInstances(GLuint program, MeshShape shape, int lod, const Instance* data, size_t n,
                     GLuint tex);
  // The program a batch of shapes is drawn with.
  static MeshLight lightOf(MeshShape shape, bool textured, bool vertexLit);
  // One flat-shaded, untextured copy of a mesh of its own (a prism outline).
  void drawMesh(const GpuMesh& g, const Instance& in);
  // The buffer the instanced draws stream their copies through (a mesh's VAO reads it).
  GLuint instanceBuffer() const { return instanceBuffer_; }

 private:
  RenderOptions opt_;
  Programs programs_;
  GLuint ui_[kUiLookCount][2] = {};
  GLuint instanceBuffer_ = 0;
  GpuMesh meshes_[kShapeCount][kLodCount];
  long meshTriangles_[kShapeCount][kLodCount] = {};
  Texture white_;
  FontAtlas font_;
  bool fontOk_ = false;
  Materials materials_;
  std::unordered_map<const std::string*, ResolvedMaterial> resolved_;  // by Name::id()
  std::unordered_map<std::string, Texture> textures_;                  // by file path
  std::set<std::string> warned_;
  RenderStats stats_;
  Vec2 screen_{1280, 720};
};

}  // namespace ft::render_detail
