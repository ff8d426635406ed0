#include "scene_pass.h"

#include <algorithm>
#include <cmath>

#include "core/world.h"
#include "fx/fx_system.h"
#include "fx/particle_system.h"
#include "view/prism_mesh.h"
#include "view/view.h"

namespace ft::render_detail {

namespace {

constexpr size_t kFlushInstances = 2500;
// A detail (a shoe across the field) under this radius on screen is left out: in a
// crowd that is a sixth of the shapes and no visible change.
constexpr float kMinRadiusPx = 4;

Vec3 shapeHalfExtents(MeshShape s) {
  switch (s) {
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
      return {0.5f, 1, 0.5f};
    case MeshShape::Plane:
      return {0.5f, 0, 0.5f};
    case MeshShape::Quad:
      return {0.5f, 0.5f, 0};
    default:
      return {0.5f, 0.5f, 0.5f};
  }
}

const PrismMesh* prismOf(const MeshRenderer& mr) {
  return mr.shape == "prism" ? mr.gameObject().getComponent<PrismMesh>() : nullptr;
}

bool isRound(MeshShape s) {
  return s == MeshShape::Sphere || s == MeshShape::Capsule || s == MeshShape::Cylinder ||
         s == MeshShape::Cone;
}

void setCommonUniforms(GLuint p, const Mat4& viewProj, Vec3 camPos, Color fog, float fogDensity) {
  glUseProgram(p);
  glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniform3f(glGetUniformLocation(p, "uCamPos"), camPos.x, camPos.y, camPos.z);
  glUniform4f(glGetUniformLocation(p, "uFog"), fog.r, fog.g, fog.b, fogDensity);
  glUniform1i(glGetUniformLocation(p, "uTex"), 0);
}

}  // namespace

void ScenePass::prepare(World& w, Camera& cam, int width, int height) {
  begin(cam, width, height);
  gather(w);
  sort();
  for (const auto& [key, list] : opaque_)
    if (!list.empty()) programOf(key, true);
  for (const Sorted& s : transparent_) programOf(s.key, false);
  if (!prisms_.empty()) ctx_.meshProgram(MeshLight::Flat);
}

void ScenePass::begin(Camera& cam, int width, int height) {
  ++frames_;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  Frame& f = frame_;
  f.viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
  f.camPos = cam.transform().position();
  f.camRight = cam.transform().right();
  f.camUp = cam.transform().up();
  f.sky = cam.background;
  f.fogColor = cam.fogColor;
  f.fogDensity = cam.fogDensity;
  cull_.emplace(f.viewProj, f.camPos, cam.transform().forward(),
                static_cast<float>(height) * 0.5f / std::tan(cam.fieldOfView * kDeg2Rad * 0.5f));
  Light* light = Light::main();
  f.lightDir = light ? light->direction().normalized() : Vec3{-0.35f, -0.85f, 0.4f}.normalized();
  Color lc = light ? light->color : Color::white();
  float li = light ? light->intensity : 1.0f;
  f.lightColor = {lc.r * li, lc.g * li, lc.b * li};
  Color amb = light ? light->ambient : Color{0.45f, 0.45f, 0.5f, 1};
  f.ambient = {amb.r, amb.g, amb.b};
}

GLuint ScenePass::programOf(const BatchKey& key, bool opaque) {
  // The lowest detail (a round part a few pixels across, a box under 14) is lit per
  // vertex. See-through parts are not, as their inner faces show.
  return ctx_.meshProgram(
      RenderContext::lightOf(key.shape, key.texture != 0, opaque && key.lod == 2));
}

void ScenePass::setUniforms() {
  const Frame& f = frame_;
  glClearColor(f.sky.r, f.sky.g, f.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Programs& p = ctx_.programs();
  for (GLuint prog : {p.shadow, p.particle, p.text3d})
    setCommonUniforms(prog, f.viewProj, f.camPos, f.fogColor, f.fogDensity);
  for (GLuint prog : p.mesh) {
    if (!prog) continue;
    setCommonUniforms(prog, f.viewProj, f.camPos, f.fogColor, f.fogDensity);
    glUniform3f(glGetUniformLocation(prog, "uLightDir"), f.lightDir.x, f.lightDir.y, f.lightDir.z);
    glUniform3f(glGetUniformLocation(prog, "uLightColor"), f.lightColor.x, f.lightColor.y,
                f.lightColor.z);
    glUniform3f(glGetUniformLocation(prog, "uAmbient"), f.ambient.x, f.ambient.y, f.ambient.z);
  }
}

// ---------------------------------------------------------------- gather and cull

void ScenePass::gather(World& w) {
  for (auto& [key, list] : opaque_) list.clear();
  transparent_.clear();
  shadows_.clear();
  particles_.clear();
  prisms_.clear();
  if (frames_ % 64 == 0) prismMeshes_.trim(frames_);
  if (ViewSystem* views = w.system<ViewSystem>())
    for (MeshRenderer* mr : views->renderers()) {
      if (mr && mr->visible) gatherShape(w, *views, *mr);
    }
  else
    ctx_.warnOnce(w, "render: the world has no view system (installView); no shapes drawn");
  gatherParticles(w);
}

void ScenePass::gatherShape(World& w, ViewSystem& views, MeshRenderer& mr) {
  GameObject* o = &mr.gameObject();
  auto shape = meshShapeOf(mr.shape);
  const PrismMesh* prism = shape ? nullptr : prismOf(mr);
  if (!shape && !prism) {
    ctx_.warnOnce(w, "render: unknown shape '" + mr.shape.str() + "' on " + o->name());
    return;
  }
  const ViewCull& cull = *cull_;
  const Mat4 m = mr.shapeMatrix();
  Vec3 he = shape ? shapeHalfExtents(*shape) : Vec3::one() * prism->boundingRadius();
  Vec3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
  Vec3 ext{c0.length() * he.x, c1.length() * he.y, c2.length() * he.z};
  float radius = ext.length();
  Vec3 centre = m.translation();
  if (!cull.visible(centre, radius)) return;
  const ResolvedMaterial& mat = ctx_.material(w, mr.material(0));
  const float depth = cull.depth(centre);
  const float px = cull.pixels(radius, centre);
  if (mr.detail && px < kMinRadiusPx) return;
  int lod = 0;
  if (shape && isRound(*shape)) {
    lod = px > 48 ? 0 : px > 14 ? 1 : 2;  // a part a few pixels tall needs no roundness
  } else if (shape == MeshShape::Box && !mat.texture && px <= 14) {
    // Lit per vertex, as the small round parts: in a crowd most boxes are a few pixels
    // tall, and a fragment with one interpolated colour costs llvmpipe less to bin and
    // to shade than one that works out its face from the surface.
    lod = 2;
  }
  Instance in;
  std::copy(std::begin(m.m), std::end(m.m), in.m);
  in.color = mat.color;
  in.params[0] = mat.emissive ? 1.0f : 0.0f;
  in.params[1] = mat.texture ? 1.0f : 0.0f;
  in.params[2] = depth;
  in.params[3] = 0;
  if (prism) {
    if (const GpuMesh* g = prismMeshes_.get(*prism, ctx_.instanceBuffer(), frames_))
      prisms_.emplace_back(g, in);
    return;
  }
  BatchKey key{*shape, lod, mat.texture};
  if (mat.color.a < 1)
    transparent_.push_back({depth, key, in});
  else
    opaque_[key].push_back(in);
  if (!mr.castShadow) return;
  std::optional<float> ground = views.groundBelow(*o, centre);
  const float gy = ground.value_or(0);
  const float h = centre.y - ext.y - gy;
  if (!ground || h <= -0.5f) return;
  float r = std::max(ext.x, ext.z) * 1.5f + 0.1f;
  float a = 0.5f * clamp01(1 - std::max(h, 0.0f) / 6);
  Instance s{};
  Mat4 t = Mat4::trs({centre.x, gy + 0.015f, centre.z}, Quat::identity(), {r * 2, 1, r * 2});
  std::copy(std::begin(t.m), std::end(t.m), s.m);
  s.color = {0, 0, 0, a};
  shadows_.push_back(s);
}

void ScenePass::gatherParticles(World& w) {
  FxSystem* fx = w.system<FxSystem>();
  if (!fx) return;
  for (ParticleSystem* ps : fx->emitters()) {
    if (!ps->isActiveAndEnabled()) continue;
    for (const Particle& p : ps->particles()) {
      Vec3 wp = ps->worldPosition(p);
      if (!cull_->visible(wp, p.size)) continue;
      Instance in{};
      in.m[0] = wp.x, in.m[1] = wp.y, in.m[2] = wp.z, in.m[3] = p.size;
      in.color = p.color;
      particles_.push_back(in);
    }
  }
}

// ---------------------------------------------------------------- sort

void ScenePass::sort() {
  // Near to far: llvmpipe's early depth test then skips shading the hidden parts of a
  // crowd (a quarter of the red-light frame with two raster threads).
  for (auto& [key, list] : opaque_)
    std::sort(list.begin(), list.end(),
              [](const Instance& a, const Instance& b) { return a.params[2] < b.params[2]; });
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
}

// ---------------------------------------------------------------- submit

void ScenePass::submitSolid() {
  setUniforms();
  const Programs& p = ctx_.programs();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // our meshes' outward cross products face away in GL's eye space
  for (auto& [key, list] : opaque_) {
    if (list.empty()) continue;
    if (key.shape == MeshShape::Plane || key.shape == MeshShape::Quad)
      glDisable(GL_CULL_FACE);  // seen from both sides
    else
      glEnable(GL_CULL_FACE);
    ctx_.drawInstances(programOf(key, true), key.shape, key.lod, list.data(), list.size(),
                       key.texture);
    sinceFlush_ += list.size();
    // Software GL (llvmpipe) rasterizes a batch of draws on its worker threads only once
    // it is flushed, and until the swap otherwise: handing over the crowd in slices lets
    // the workers shade one while this thread transforms the next. An X window's swap
    // waits for the whole frame, so this took the red-light crowd from 44 to 52-55 fps
    // there (hardware drivers treat a flush as a hint).
    if (sinceFlush_ >= kFlushInstances) {
      glFlush();
      sinceFlush_ = 0;
    }
  }
  submitPrisms();
  if (sinceFlush_ > 0) glFlush();
  sinceFlush_ = 0;
  glDisable(GL_CULL_FACE);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!shadows_.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    ctx_.drawInstances(p.shadow, MeshShape::Plane, 0, shadows_.data(), shadows_.size(), 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // See-through shapes back to front, runs of one mesh drawn together.
  for (size_t i = 0; i < transparent_.size();) {
    size_t j = i;
    run_.clear();
    while (j < transparent_.size() && transparent_[j].key == transparent_[i].key)
      run_.push_back(transparent_[j++].inst);
    const BatchKey& k = transparent_[i].key;
    ctx_.drawInstances(programOf(k, false), k.shape, k.lod, run_.data(), run_.size(), k.texture);
    i = j;
  }
}

void ScenePass::submitPrisms() {
  if (prisms_.empty()) return;
  glEnable(GL_CULL_FACE);
  for (const auto& [g, in] : prisms_) ctx_.drawMesh(*g, in);
}

void ScenePass::submitParticles() {
  if (!particles_.empty()) {
    const GLuint prog = ctx_.programs().particle;
    Vec3 r = frame_.camRight, u = frame_.camUp;
    glUseProgram(prog);
    glUniform3f(glGetUniformLocation(prog, "uCamRight"), r.x, r.y, r.z);
    glUniform3f(glGetUniformLocation(prog, "uCamUp"), u.x, u.y, u.z);
    ctx_.drawInstances(prog, MeshShape::Quad, 0, particles_.data(), particles_.size(), 0);
    RenderStats& st = ctx_.stats();
    st.instances -= static_cast<int>(particles_.size());
    st.particles = static_cast<int>(particles_.size());
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace ft::render_detail
