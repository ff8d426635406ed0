// Internal GL helpers of the renderer: programs, buffers, textures, meshes, the font.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace ft::render_detail {

// Compiles a program from shader bodies written without a #version line; the header
// (desktop 3.30 core or ES 3.00) is put in front, so the same text serves both, and
// `defines` (#define lines) after it, so one body serves several programs.
GLuint buildProgram(std::string_view vertex, std::string_view fragment, bool gles, const char* name,
                    std::string_view defines = {});

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
};
// Uploads the bound 2D texture's level 0 from `px` (w x h texels of `channels` bytes)
// and every smaller level, each the box average of the one above. Made here rather than
// by glGenerateMipmap: a software driver builds and keeps a whole blitting pipeline for
// that (about 2.3 MiB with llvmpipe).
void uploadMipmapped(GLenum internalFormat, GLenum format, int channels, int w, int h,
                     const uint8_t* px);
// RGBA8 texture with mipmaps; repeat wrapping when `repeat`.
Texture uploadTexture(const uint8_t* rgba, int w, int h, bool repeat);
// Loads a PNG (or any stb_image format); id 0 when the file cannot be read.
Texture loadTextureFile(const std::filesystem::path& file, bool repeat);
void deleteTexture(Texture& t);

// A unit shape at one level of detail: positions and normals, triangles.
struct MeshData {
  std::vector<float> vertices;  // x y z nx ny nz u v
  std::vector<uint32_t> indices;
};
enum class Lod { High, Mid, Low };
// Unit shapes: box 1x1x1; sphere diameter 1; capsule and cylinder radius 0.5, height 2
// (as the physics colliders); cone base diameter 1, height 1; plane 1x1 in XZ facing
// up; quad 1x1 in XY facing -Z. All centred on the origin.
MeshData buildShape(int shape, Lod lod);

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};
// Uploads a mesh into a VAO whose attributes 0..2 are position, normal, uv and whose
// attributes 3..8 read from `instanceBuffer` (model columns, colour, params).
GpuMesh uploadMesh(const MeshData& m, GLuint instanceBuffer);

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, pixels at base size, y down
  float advance = 0;
};

// Glyphs of one TrueType face rendered once at a base size into an alpha atlas.
class FontAtlas {
 public:
  static constexpr float kBaseSize = 64;
  // Empty atlas (ok() false) when the file cannot be opened.
  bool load(const std::filesystem::path& regular, const std::filesystem::path& bold);
  bool ok() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }
  const Glyph& glyph(uint32_t cp, bool bold) const;
  float kerning(uint32_t a, uint32_t b, bool bold) const;
  float lineHeight() const { return lineHeight_; }  // at base size
  float ascent() const { return ascent_; }
  ~FontAtlas();

 private:
  GLuint texture_ = 0;
  std::map<uint32_t, Glyph> glyphs_[2];
  std::map<uint64_t, float> kern_[2];
  Glyph missing_;
  float lineHeight_ = 0, ascent_ = 0;
};

std::vector<uint32_t> decodeUtf8(std::string_view s);

// Glyph quads of a laid-out text, pixels, origin at the block's top left, y down.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};
struct TextBlock {
  std::vector<GlyphQuad> quads;
  float width = 0, height = 0;
};
enum class Align { Left, Center, Right };
// Lays out `text` at `sizePx`; lines break at '\n' and, when wrapWidth > 0, between
// words that would pass it. Each line is aligned inside the block's width.
TextBlock layoutText(const FontAtlas& f, std::string_view text, float sizePx, bool bold,
                     Align align, float wrapWidth);

}  // namespace ft::render_detail
