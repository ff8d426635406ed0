/*
 * Owns the GL objects that the draws share and hands them out by key, building many on first
 * request: meshProgram() and uiProgram() fill table slots, texture() and material() fill maps. The
 * constructor makes the unit meshes, the white texture and a first set of programs, and the
 * destructor deletes GL objects, so both need a current GL context. drawInstances() and drawMesh()
 * stream their instances through one shared buffer, which the meshes' VAOs read, and add to the
 * frame's stats.
 */
#include "render_context.h"

#include "core/log.h"
#include "core/world.h"
#include "shaders.h"

namespace ft::render_detail {

RenderContext::RenderContext(RenderOptions options) : opt_(std::move(options)) {
  // epoxy_gl_version() is 10 * major + minor, so 33 means 3.3; it is checked before any shader is
  // compiled.
  if (epoxy_gl_version() < (opt_.gles ? 30 : 33))
    throw RenderError("the GL context is older than " + std::string(opt_.gles ? "ES 3.0" : "3.3"));
  using namespace shaders;
  // The shadow discs need no normal: the flat body's vertex stage.
  programs_.shadow = buildProgram(kMeshVs, kShadowFs, opt_.gles, "shadow", kFlatDefine);
  programs_.particle = buildProgram(kParticleVs, kParticleFs, opt_.gles, "particle");
  programs_.text3d = buildProgram(kText3dVs, kText3dFs, opt_.gles, "text3d");
  // A turn of the game draws all three UI looks (discs and rings in red-light and
  // cookie), and a program once built serves every scene after. One built late (for
  // the red-light round's first disc, seconds in) compiles on top of a full heap: the
  // compiler's working memory then stays as holes in it (about 5 MiB with the crowd).
  // Built now, before a scene is loaded, that memory is reused by the scene's.
  for (int look = 0; look < kUiLookCount; ++look) uiProgram(static_cast<UiLook>(look), false);
  // Generated before the meshes, since each upload ties its VAO to this buffer. The draws later
  // refill the same buffer object, so the VAOs need no new setup.
  glGenBuffers(1, &instanceBuffer_);
  for (int s = 0; s < kShapeCount; ++s)
    for (int l = 0; l < kLodCount; ++l) {
      MeshData d = buildShape(s, static_cast<Lod>(l));
      meshTriangles_[s][l] = static_cast<long>(d.indices.size() / 3);
      meshes_[s][l] = uploadMesh(d, instanceBuffer_);
    }
  const uint8_t px[4] = {255, 255, 255, 255};
  white_ = uploadTexture(px, 1, 1, true);
  fontOk_ = font_.load(opt_.fontPath, opt_.boldFontPath);
  if (!fontOk_)
    log("render: cannot open the font " + opt_.fontPath.string() +
        " (install fonts-dejavu-core); text is not drawn");
  // After a failure materials_ stays as default-constructed and the context remains usable; a
  // shape with an empty material name still gets its grey.
  try {
    materials_ = Materials::loadFromAssets();
  } catch (const MaterialError& e) {
    log(std::string("render: ") + e.what() + " (every material draws magenta)");
  }
}

RenderContext::~RenderContext() {
  for (auto& [k, t] : textures_) deleteTexture(t);
  deleteTexture(white_);
  for (auto& row : meshes_)
    for (GpuMesh& g : row) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
  glDeleteBuffers(1, &instanceBuffer_);
  for (GLuint p : programs_.mesh)
    if (p) glDeleteProgram(p);
  for (GLuint p : {programs_.shadow, programs_.particle, programs_.text3d}) glDeleteProgram(p);
  for (auto& looks : ui_)
    for (GLuint p : looks)
      if (p) glDeleteProgram(p);
}

GLuint RenderContext::meshProgram(MeshLight light) {
  // A reference into the table, so the program built below lands in its slot and later calls
  // return it without compiling.
  GLuint& p = programs_.mesh[static_cast<int>(light)];
  if (!p) {
    using namespace shaders;
    std::string defines;
    if (light == MeshLight::Flat || light == MeshLight::FlatTextured) defines += kFlatDefine;
    if (light == MeshLight::SmoothTextured || light == MeshLight::FlatTextured)
      defines += kTexturedDefine;
    if (light == MeshLight::VertexLit) defines += kVertexLitDefine;
    p = buildProgram(kMeshVs, kMeshFs, opt_.gles, "mesh", defines);
  }
  return p;
}

GLuint RenderContext::uiProgram(UiLook look, bool radialFill) {
  GLuint& p = ui_[static_cast<int>(look)][radialFill ? 1 : 0];
  if (!p) {
    std::string defines = "#define UI_LOOK " + std::to_string(static_cast<int>(look)) + "\n";
    if (radialFill) defines += "#define RADIAL 1\n";
    p = buildProgram(shaders::kUiVs, shaders::kUiFs, opt_.gles, "ui", defines);
  }
  return p;
}

void RenderContext::warnOnce(World& w, const std::string& line) {
  if (warned_.insert(line).second) w.logHub().write(line);
}

const Texture* RenderContext::texture(const std::filesystem::path& file, bool repeat) {
  auto key = file.string();
  auto it = textures_.find(key);
  // A failed load is stored as well, with id 0, so the file is not tried again on each call. The
  // path alone is the key: repeat counts only for the first request. The returned pointer survives
  // later inserts, since unordered_map does not move its elements.
  if (it == textures_.end()) it = textures_.emplace(key, loadTextureFile(file, repeat)).first;
  return it->second.id ? &it->second : nullptr;
}

const ResolvedMaterial& RenderContext::material(World& w, Name name) {
  auto it = resolved_.find(name.id());
  if (it != resolved_.end()) return it->second;
  ResolvedMaterial r;
  if (name.empty()) {
    r.color = {0.8f, 0.8f, 0.8f, 1};
  } else if (const Material* m = materials_.find(name.str())) {
    r.color = m->color;
    r.emissive = m->emissive;
    if (!m->texturePath.empty()) {
      if (const Texture* t = texture(m->texturePath, true))
        r.texture = t->id;
      else
        warnOnce(w, "render: cannot read texture " + m->texturePath.string());
    }
  } else {
    r.color = {1, 0, 1, 1};
    warnOnce(w, "render: unknown material '" + name.str() + "' (drawn magenta)");
  }
  // Kept for the context's life, fallback colours included, so each name is resolved once; the
  // returned reference stays valid as the map grows.
  return resolved_.emplace(name.id(), r).first->second;
}

void RenderContext::drawInstances(GLuint program, MeshShape shape, int lod, const Instance* data,
                                  size_t n, GLuint tex) {
  if (n == 0) return;
  const int s = static_cast<int>(shape);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Respecifying the whole buffer leaves draws already issued with the data they were given, so
  // every batch can reuse this one buffer from its start.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Instance)), data,
               GL_STREAM_DRAW);
  const GpuMesh& g = meshes_[s][lod];
  glBindVertexArray(g.vao);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : white_.id);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(n));
  stats_.drawCalls++;
  stats_.instances += static_cast<int>(n);
  stats_.triangles += meshTriangles_[s][lod] * static_cast<long>(n);
}

MeshLight RenderContext::lightOf(MeshShape shape, bool textured, bool vertexLit) {
  const bool flat = shape == MeshShape::Box;  // eight shared corners: see buildShape
  // Texture is tested first, so vertexLit has no effect on a textured shape: a textured box is
  // FlatTextured even with vertexLit set, an untextured one is then VertexLit.
  if (textured) return flat ? MeshLight::FlatTextured : MeshLight::SmoothTextured;
  if (vertexLit) return MeshLight::VertexLit;
  return flat ? MeshLight::Flat : MeshLight::Smooth;
}

void RenderContext::drawMesh(const GpuMesh& g, const Instance& in) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &in, GL_STREAM_DRAW);
  glBindVertexArray(g.vao);
  // ScenePass::setUniforms() only reaches programs that already exist, so ScenePass::prepare()
  // requests this one beforehand. Built here for the first time, it would draw without that
  // frame's view matrix.
  glUseProgram(meshProgram(MeshLight::Flat));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_.id);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
  stats_.drawCalls++;
  stats_.instances++;
  stats_.triangles += g.indexCount / 3;
}

}  // namespace ft::render_detail
