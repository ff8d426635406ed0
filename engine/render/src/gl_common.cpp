/*
 * Turns shader text, pixels and mesh data into GL objects, all through the context current on the
 * calling thread. Shader failures throw RenderError with the driver's log, while an unreadable
 * image file gives a texture with id 0. File images are decoded to RGBA, then pass through the
 * same mipmap upload as pixels already in memory. Callers own the returned names and must delete
 * them while the context lives.
 */
#include "gl_common.h"

#include <stb_image.h>

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "render/renderer.h"

namespace ft::render_detail {

namespace {

GLuint compile(GLenum kind, std::string_view body, bool gles, const char* name,
               std::string_view defines) {
  // GLSL wants #version ahead of everything else, so the defines follow it. ES fragment shaders
  // have no default float precision, hence the precision lines.
  std::string src = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         : "#version 330 core\n";
  // Joined to the body with nothing between, so the last #define must end in a newline.
  src += defines;
  src += body;
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char logText[2048] = {};
    glGetShaderInfoLog(s, sizeof logText, nullptr, logText);
    glDeleteShader(s);
    throw RenderError(std::string("shader '") + name + "' does not compile: " + logText);
  }
  return s;
}

}  // namespace

GLuint buildProgram(std::string_view vertex, std::string_view fragment, bool gles, const char* name,
                    std::string_view defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, gles, name, defines);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, gles, name, defines);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Detached, the shaders go at once: attached, the driver keeps each one's source and
  // compiled form beside the program for as long as the program lives.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  // The compiler's built-in function library (a few megabytes in Mesa) is let go between
  // programs; the next build loads it again, in a fraction of the build's own time.
  static const bool canRelease =
      gles || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
  if (canRelease) glReleaseShaderCompiler();
  GLint ok = 0;
  // The link result belongs to the program, so it can still be read after the shaders are gone.
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char logText[2048] = {};
    glGetProgramInfoLog(p, sizeof logText, nullptr, logText);
    glDeleteProgram(p);
    throw RenderError(std::string("shader '") + name + "' does not link: " + logText);
  }
  return p;
}

// Works on whatever texture is bound to GL_TEXTURE_2D, so callers bind first. Levels run down to
// 1x1, as a mipmapped filter needs the whole chain: 5x3 gives 2x1, then 1x1.
void uploadMipmapped(GLenum internalFormat, GLenum format, int channels, int w, int h,
                     const uint8_t* px) {
  // Rows are packed tightly. Under GL's default alignment of 4, a one-channel row 3 texels wide
  // would be read as 4 bytes and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, format,
               GL_UNSIGNED_BYTE, px);
  std::vector<uint8_t> level, next;
  const uint8_t* above = px;
  for (int lv = 1; w > 1 || h > 1; ++lv) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(static_cast<size_t>(nw) * nh * channels, 0);
    // Captures `above` and `w` by reference, so both must describe the same level; they change
    // together at the end of each pass.
    auto at = [&](int x, int y, int c) {
      return static_cast<unsigned>(above[(static_cast<size_t>(y) * w + x) * channels + c]);
    };
    for (int y = 0; y < nh; ++y) {
      // A side of one texel stays one texel: its two samples are the same.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < channels; ++c)
          next[(static_cast<size_t>(y) * nw + x) * channels + c] = static_cast<uint8_t>(
              (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
      }
    }
    glTexImage2D(GL_TEXTURE_2D, lv, static_cast<GLint>(internalFormat), nw, nh, 0, format,
                 GL_UNSIGNED_BYTE, next.data());
    // The swap keeps the finished level alive as the source of the next pass while the older
    // buffer is reused for output.
    level.swap(next);
    above = level.data();
    w = nw;
    h = nh;
  }
  // Back to GL's default, which other uploads may count on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Leaves the new texture bound to GL_TEXTURE_2D.
Texture uploadTexture(const uint8_t* rgba, int w, int h, bool repeat) {
  Texture t;
  t.width = w;
  t.height = h;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  uploadMipmapped(GL_RGBA8, GL_RGBA, 4, w, h, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

Texture loadTextureFile(const std::filesystem::path& file, bool repeat) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb_image expand any source to RGBA, matching what uploadTexture()
  // reads; n receives the file's own count and isn't used.
  stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!px) return {};
  Texture t = uploadTexture(px, w, h, repeat);
  stbi_image_free(px);
  return t;
}

void deleteTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  // Clearing the id makes a second call on the same texture do nothing.
  t = {};
}

// Records the whole vertex layout in one VAO, so drawing needs just that bound. The instance
// buffer stays the caller's: its contents may change, but the VAO keeps referring to this buffer
// name.
GpuMesh uploadMesh(const MeshData& m, GLuint instanceBuffer) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)),
               m.vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  auto offset = [](size_t floats) {
    return reinterpret_cast<const void*>(floats * sizeof(float));  // GL's offset-as-pointer
  };
  glEnableVertexAttribArray(0);
  // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the mesh's
  // own buffer must be bound for attributes 0 to 2 and the instance buffer for the rest.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6));
  glGenBuffers(1, &g.ibo);
  // The index buffer binding is part of the VAO's state, so it's made while the VAO is bound and
  // not undone before the VAO is released.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  // Per instance: 4 model columns, colour, params (24 floats).
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei istride = 24 * sizeof(float);
  for (int i = 0; i < 6; ++i) {
    GLuint loc = static_cast<GLuint>(3 + i);
    glEnableVertexAttribArray(loc);
    // Six vec4 slots: the colour, i = 4, is attribute 7 at float 16, byte 64 of the 96-byte
    // record.
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, istride, offset(static_cast<size_t>(i) * 4));
    // Advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  return g;
}

}  // namespace ft::render_detail
