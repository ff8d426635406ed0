/*
 * Draws one frame in a fixed order: opaque shapes, ground shadows, see-through shapes, text
 * meshes, particles, then UI items with debug lines on top. Renderer forwards to Impl, which holds
 * the GL objects, the caches and the frame's lists. drawScene culls and gathers into those lists
 * and submits them through drawInstances, while the UI code only appends vertices with quad until
 * flushUi uploads them in one go. Blend, depth and cull state carries over from one scene stage to
 * the next, so those stages must keep their order. Calls that reach GL need the context to be
 * current.
 */
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/assets.h"
#include "core/log.h"
#include "core/world.h"
#include "fx/fx_system.h"
#include "fx/particle_system.h"
#include "render/src/gl_common.h"
#include "render/src/shaders.h"
#include "ui/ui_system.h"
#include "view/view.h"

namespace ft {

using namespace render_detail;

namespace {

// The constructor builds shapes 0 to 6, and drawScene casts a MeshShape to the same index. A new
// shape needs this count, buildShape and shapeHalfExtents kept in step, or meshes is read out of
// range.
constexpr int kShapeCount = 7;
constexpr int kLodCount = 3;
constexpr size_t kInstanceFloats = 24;

// One instance as it is copied, byte for byte, into instanceBuffer. Particles reuse the layout
// with another meaning: m[0] to m[2] hold the world position and m[3] the size, while the rest of
// the matrix stays zero.
struct Instance {
  float m[16];
  Color color;
  float params[4];  // emissive, textured, depth (for sorting only), -
};
static_assert(sizeof(Instance) == kInstanceFloats * sizeof(float));

// What the camera sees: its frustum planes (Gribb-Hartmann, from the column-major
// view-projection) and how many pixels a world unit covers at a depth.
struct ViewCull {
  float planes[6][4];
  Vec3 camPos, camFwd;
  float pxPerUnit;  // at one unit in front of the camera

  // Each plane is row 3 of the matrix plus or minus row 0, 1 or 2, so its normal points into the
  // view: for i = 0, row 3 + row 0 is the left plane and row 3 - row 0 the right.
  ViewCull(const Mat4& vp, Vec3 pos, Vec3 fwd, float px) : camPos(pos), camFwd(fwd), pxPerUnit(px) {
    auto row = [&](int r, int c) { return vp.m[c * 4 + r]; };
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* pl = planes[i * 2 + s];
        float sign = s == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) pl[c] = row(3, c) + sign * row(i, c);
        // Dividing by the normal's length turns plane values into real distances, which visible
        // compares with a radius.
        float l = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        for (int c = 0; c < 4; ++c) pl[c] /= l > 0 ? l : 1;
      }
  }
  // Drops a sphere once it lies wholly behind one plane. With radius 2, a centre 1.5 outside still
  // passes and one 2.5 outside does not. A sphere near a corner of the frustum may pass unseen,
  // which costs a draw but loses nothing.
  bool visible(Vec3 c, float r) const {
    for (auto& pl : planes)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
    return true;
  }
  float depth(Vec3 c) const { return dot(c - camPos, camFwd); }
  // Pixels a length at `c` spans on screen.
  float pixels(float length, Vec3 c) const {
    // At 720 px high and a 60 degree field of view, pxPerUnit is 360 / tan(30 degrees), about 624,
    // so one unit at depth 10 spans about 62 px. The clamp keeps a centre at or behind the camera
    // from giving a zero or negative divisor; it counts as very large.
    return length * pxPerUnit / std::max(depth(c), 0.01f);
  }
};

struct BatchKey {
  int shape, lod;
  GLuint texture;
  bool operator<(const BatchKey& o) const {
    return std::tie(shape, lod, texture) < std::tie(o.shape, o.lod, o.texture);
  }
  bool operator==(const BatchKey& o) const = default;
};

struct ResolvedMaterial {
  Color color;
  GLuint texture = 0;
  bool emissive = false;
};

// Sixteen floats. The constructor's attribute sizes 2, 2, 2, 4, 4, 2 follow this member order, so
// both must change together. lx and ly run from 0 to 1 across the quad.
struct UiVertex {
  float x, y, u, v, lx, ly;
  Color color;
  // kind is 0 for a plain or textured rect, 1 for a glyph, 2 for a disc, 3 for a ring and 4 for a
  // rounded rect. fill is 0 for a whole image, 1 for horizontal, 2 for vertical and 3 for other
  // methods, with amount as the filled share.
  float kind, fill, amount, radius;
  float w, h;
};

// Half sizes of the unscaled shapes, which drawScene multiplies by the object's scale for the
// culling radius and the shadow. A capsule or cylinder is two units tall, a plane has no height
// and a quad no depth.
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

}  // namespace

struct Renderer::Impl {
  RenderOptions opt;
  GLuint meshProgram = 0, shadowProgram = 0, particleProgram = 0, text3dProgram = 0, uiProgram = 0;
  GLuint instanceBuffer = 0;
  GpuMesh meshes[kShapeCount][kLodCount];
  long meshTriangles[kShapeCount][kLodCount] = {};
  // Per-frame lists kept between frames so that their storage is reused.
  std::map<BatchKey, std::vector<Instance>> opaque;
  std::vector<Instance> shadows, particles;
  GLuint text3dVao = 0, text3dVbo = 0, uiVao = 0, uiVbo = 0;
  Texture white;
  FontAtlas font;
  bool fontOk = false;
  Materials materials;
  std::unordered_map<std::string, ResolvedMaterial> resolved;
  std::unordered_map<std::string, Texture> textures;  // by file path
  std::set<std::string> warned;
  std::vector<std::string> debug;
  RenderStats stats;
  std::vector<float> upload;
  std::vector<UiVertex> ui;
  struct UiBatch {
    GLuint texture;
    size_t first, count;
  };
  std::vector<UiBatch> uiBatches;
  Vec2 screen{1280, 720};

  // insert tells whether the line is new, so a problem met on every frame is logged once per
  // Renderer. The whole text is the key, so another object's name makes another line.
  void warnOnce(World& w, const std::string& line) {
    if (warned.insert(line).second) w.logHub().write(line);
  }

  // A failed load is stored too, with id 0, so a missing file is tried once and not on every
  // frame; callers get null for it. The pointer stays valid as the map grows, because
  // unordered_map does not move its elements.
  const Texture* texture(const std::filesystem::path& file, bool repeat) {
    auto key = file.string();
    auto it = textures.find(key);
    if (it == textures.end()) it = textures.emplace(key, loadTextureFile(file, repeat)).first;
    return it->second.id ? &it->second : nullptr;
  }

  // Resolves a name on first use and keeps the answer for the Renderer's life, failures included,
  // so a later change to materials would not show. An empty name gives light grey without a
  // warning.
  const ResolvedMaterial& material(World& w, const std::string& name) {
    auto it = resolved.find(name);
    if (it != resolved.end()) return it->second;
    ResolvedMaterial r;
    if (name.empty()) {
      r.color = {0.8f, 0.8f, 0.8f, 1};
    } else if (const Material* m = materials.find(name)) {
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
      warnOnce(w, "render: unknown material '" + name + "' (drawn magenta)");
    }
    return resolved.emplace(name, r).first->second;
  }

  // ---------------------------------------------------------------- scene
  void drawInstances(GLuint program, int shape, int lod, const Instance* data, size_t n,
                     GLuint tex) {
    if (n == 0) return;
    // One buffer serves every mesh: uploadMesh was given it when the vertex arrays were built, so
    // new contents here feed whichever mesh is drawn next. Overwriting at once is allowed, as GL
    // lets draws already issued finish with the old data.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Instance)), data,
                 GL_STREAM_DRAW);
    const GpuMesh& g = meshes[shape][lod];
    glBindVertexArray(g.vao);
    glUseProgram(program);
    // Set for each mesh draw, because a uniform keeps its value and a box would otherwise leave it
    // at 1 for the next shape.
    if (program == meshProgram)
      glUniform1i(glGetUniformLocation(program, "uFlat"),
                  shape == static_cast<int>(MeshShape::Box) ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white.id);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(n));
    stats.drawCalls++;
    stats.instances += static_cast<int>(n);
    stats.triangles += meshTriangles[shape][lod] * static_cast<long>(n);
  }

  static constexpr size_t kFlushInstances = 2500;
  static constexpr float kMinRadiusPx = 4;    // see drawScene
  static constexpr float kMinTextLinePx = 3;  // see drawTextMeshes
  size_t sinceFlush = 0;
  void flushToRaster() {
    if (sinceFlush == 0) return;
    glFlush();
    sinceFlush = 0;
  }

  // Sets what the scene programs share. Fog density travels in the fourth slot of uFog, and uTex
  // names unit 0, where drawInstances binds. p is left as the current program, so a caller must
  // select its own again before setting more uniforms.
  void setCommonUniforms(GLuint p, const Mat4& viewProj, Vec3 camPos, Color fog, float fogDensity) {
    glUseProgram(p);
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform3f(glGetUniformLocation(p, "uCamPos"), camPos.x, camPos.y, camPos.z);
    glUniform4f(glGetUniformLocation(p, "uFog"), fog.r, fog.g, fog.b, fogDensity);
    glUniform1i(glGetUniformLocation(p, "uTex"), 0);
  }

  // Gathers first, then submits: shapes that survive culling land in opaque or transparent, and
  // their shadows in shadows, before the first draw call. Opaque shapes write depth; the blended
  // passes after them only test against it.
  void drawScene(World& w, Camera& cam, int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    Mat4 view = cam.viewMatrix();
    Mat4 proj = cam.projectionMatrix(aspect);
    Mat4 vp = proj * view;
    Vec3 camPos = cam.transform().position();
    Vec3 camFwd = cam.transform().forward();
    Color sky = cam.background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ViewCull cull(
        vp, camPos, camFwd,
        static_cast<float>(height) * 0.5f / std::tan(cam.fieldOfView * kDeg2Rad * 0.5f));

    Light* light = Light::main();
    Vec3 lightDir =
        light ? light->direction().normalized() : Vec3{-0.35f, -0.85f, 0.4f}.normalized();
    Color lc = light ? light->color : Color::white();
    float li = light ? light->intensity : 1.0f;
    Color amb = light ? light->ambient : Color{0.45f, 0.45f, 0.5f, 1};

    // Only the lists are emptied. Keys and vector storage stay for the next frame, which is why
    // the draw loop has to skip empty lists.
    for (auto& [key, list] : opaque) list.clear();
    shadows.clear();
    particles.clear();
    struct Sorted {
      float depth;
      BatchKey key;
      Instance inst;
    };
    std::vector<Sorted> transparent;
    ViewSystem* views = w.system<ViewSystem>();
    if (!views) warnOnce(w, "render: the world has no view system (installView); no shapes drawn");
    static const std::vector<MeshRenderer*> none;
    for (MeshRenderer* mr : views ? views->renderers() : none) {
      if (!mr || !mr->visible) continue;
      GameObject* o = &mr->gameObject();
      auto shape = meshShapeFromName(mr->shape);
      if (!shape) {
        warnOnce(w, "render: unknown shape '" + mr->shape + "' on " + o->name());
        continue;
      }
      const Mat4& m = o->transform().worldMatrix();
      Vec3 he = shapeHalfExtents(*shape);
      // The first three columns are the object's axes in world space, so their lengths are its
      // scales. A box at scale 1 gives ext (0.5, 0.5, 0.5) and a radius of about 0.87, which
      // reaches its corners at any rotation.
      Vec3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
      Vec3 ext{c0.length() * he.x, c1.length() * he.y, c2.length() * he.z};
      float radius = ext.length();
      Vec3 centre = m.translation();
      // Culling comes before the material lookup, so a texture is loaded only once a shape using
      // it comes into view. A culled shape loses its shadow as well.
      if (!cull.visible(centre, radius)) continue;
      const ResolvedMaterial& mat = material(w, mr->material(0));
      // A detail a few pixels across (a shoe across the field) is not drawn: in a crowd
      // that is a sixth of the shapes and no visible change.
      const float depth = cull.depth(centre);
      if (mr->detail && cull.pixels(radius, centre) < kMinRadiusPx) continue;
      int lod = 0;
      if (*shape == MeshShape::Sphere || *shape == MeshShape::Capsule ||
          *shape == MeshShape::Cylinder || *shape == MeshShape::Cone) {
        float px = cull.pixels(radius, centre);
        // With 624 px per unit, a radius of 1 spans about 62 px at depth 10 (level 0), 21 px at
        // depth 30 (level 1) and 12 px at depth 50 (level 2).
        lod = px > 48 ? 0 : px > 14 ? 1 : 2;  // a part a few pixels tall needs no roundness
      }
      Instance in;
      std::copy(std::begin(m.m), std::end(m.m), in.m);
      in.color = mat.color;
      in.params[0] = mat.emissive ? 1.0f : 0.0f;
      in.params[1] = mat.texture ? 1.0f : 0.0f;
      in.params[2] = depth;
      in.params[3] = 0;
      BatchKey key{static_cast<int>(*shape), lod, mat.texture};
      if (mat.color.a < 1) {
        transparent.push_back({depth, key, in});
      } else {
        opaque[key].push_back(in);
      }
      if (mr->castShadow) {
        // A shadow needs ground below the shape. h is the gap from the shape's underside to it; a
        // shape may sink by up to half a unit before its shadow is dropped.
        std::optional<float> ground = views->groundBelow(*o, centre);
        const float gy = ground.value_or(0);
        float h = centre.y - ext.y - gy;
        if (ground && h > -0.5f) {
          float r = std::max(ext.x, ext.z) * 1.5f + 0.1f;
          // Fades with height: 0.5 on the ground, 0.25 at 3 units up, 0 from 6 units.
          float a = 0.5f * clamp01(1 - std::max(h, 0.0f) / 6);
          Instance s{};
          Mat4 t =
              Mat4::trs({centre.x, gy + 0.015f, centre.z}, Quat::identity(), {r * 2, 1, r * 2});
          std::copy(std::begin(t.m), std::end(t.m), s.m);
          s.color = {0, 0, 0, a};
          shadows.push_back(s);
        }
      }
    }
    if (FxSystem* fx = w.system<FxSystem>())
      for (ParticleSystem* ps : fx->emitters()) {
        if (!ps->isActiveAndEnabled()) continue;
        for (const Particle& p : ps->particles()) {
          Vec3 wp = ps->worldPosition(p);
          if (!cull.visible(wp, p.size)) continue;
          Instance in{};
          in.m[0] = wp.x, in.m[1] = wp.y, in.m[2] = wp.z, in.m[3] = p.size;
          in.color = p.color;
          particles.push_back(in);
        }
      }

    for (GLuint p : {meshProgram, shadowProgram, particleProgram, text3dProgram})
      setCommonUniforms(p, vp, camPos, cam.fogColor, cam.fogDensity);
    glUseProgram(meshProgram);
    glUniform3f(glGetUniformLocation(meshProgram, "uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(glGetUniformLocation(meshProgram, "uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(glGetUniformLocation(meshProgram, "uAmbient"), amb.r, amb.g, amb.b);

    // The previous frame left blending on and the depth test off, so the opaque pass sets its
    // state again in full.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);  // our meshes' outward cross products face away in GL's eye space
    for (auto& [key, list] : opaque) {
      if (list.empty()) continue;
      // Near to far: llvmpipe's early depth test then skips shading the hidden parts of
      // a crowd (a quarter of the red-light frame with two raster threads).
      std::sort(list.begin(), list.end(),
                [](const Instance& a, const Instance& b) { return a.params[2] < b.params[2]; });
      bool twoSided = key.shape == static_cast<int>(MeshShape::Plane) ||
                      key.shape == static_cast<int>(MeshShape::Quad);
      if (twoSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      drawInstances(meshProgram, key.shape, key.lod, list.data(), list.size(), key.texture);
      sinceFlush += list.size();
      if (sinceFlush >= kFlushInstances) flushToRaster();
    }
    // Software GL (llvmpipe) rasterizes a batch of draws on its worker threads only once
    // it is flushed, and until the swap otherwise: handing over the crowd in slices lets
    // the workers shade one while this thread transforms the next. An X window's swap
    // waits for the whole frame, so this took the red-light crowd from 44 to 52-55 fps
    // there (hardware drivers treat a flush as a hint).
    flushToRaster();
    glDisable(GL_CULL_FACE);

    glEnable(GL_BLEND);
    // The separate alpha factors add up coverage: alpha 0.5 over an opaque pixel leaves 0.5 + 1 *
    // 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces test depth but do not write it, so one cannot hide another that is drawn
    // after it.
    glDepthMask(GL_FALSE);
    if (!shadows.empty()) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Pulls the shadows slightly towards the camera in depth. Together with their 0.015 lift
      // this keeps them from flickering against the ground they lie on.
      glPolygonOffset(-1, -2);
      drawInstances(shadowProgram, static_cast<int>(MeshShape::Plane), 0, shadows.data(),
                    shadows.size(), 0);
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // See-through shapes back to front, runs of one mesh drawn together.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    std::vector<Instance> run;
    // Only neighbours in depth order may merge: keys A, A, B, A give three draws, since joining
    // the last A to the first two would break the back-to-front order. A run holds at least one
    // item, so i always moves on.
    for (size_t i = 0; i < transparent.size();) {
      size_t j = i;
      run.clear();
      while (j < transparent.size() && transparent[j].key == transparent[i].key)
        run.push_back(transparent[j++].inst);
      drawInstances(meshProgram, transparent[i].key.shape, transparent[i].key.lod, run.data(),
                    run.size(), transparent[i].key.texture);
      i = j;
    }
    drawTextMeshes(w, cull);
    if (!particles.empty()) {
      Vec3 r = cam.transform().right(), u = cam.transform().up();
      glUseProgram(particleProgram);
      glUniform3f(glGetUniformLocation(particleProgram, "uCamRight"), r.x, r.y, r.z);
      glUniform3f(glGetUniformLocation(particleProgram, "uCamUp"), u.x, u.y, u.z);
      drawInstances(particleProgram, static_cast<int>(MeshShape::Quad), 0, particles.data(),
                    particles.size(), 0);
      // drawInstances counted the particles as instances, so they are taken out here and reported
      // on their own. Their draw call and triangles stay in the totals.
      stats.instances -= static_cast<int>(particles.size());
      stats.particles = static_cast<int>(particles.size());
    }
    // Depth writes must be on again before the next frame, because glClear leaves the depth buffer
    // alone while the mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
  }

  // Collects the visible text meshes into one vertex list and draws it in a single call, which
  // works because they share the font texture and carry their colour in each vertex. It relies on
  // the state drawScene has set: blending on, depth tested but not written, no face culling.
  void drawTextMeshes(World& w, const ViewCull& cull) {
    auto* uis = w.system<UiSystem>();
    if (!uis || !fontOk) return;
    std::vector<float> v;
    for (TextMesh* tm : uis->textMeshes()) {
      if (tm->text.empty()) continue;
      {
        // Out of view, or lines under a few pixels tall (a number on a back across the
        // field): an unreadable smudge costs as much as a legible one.
        const Mat4& m = tm->transform().worldMatrix();
        const float line = tm->characterSize * Vec3{m.m[4], m.m[5], m.m[6]}.length();
        // The block may sit off its anchor by its whole size.
        const float reach = line * static_cast<float>(tm->text.size() + 1);
        if (!cull.visible(m.translation(), reach)) continue;
        if (cull.pixels(line, m.translation()) < kMinTextLinePx) continue;
      }
      Align al = tm->alignment == TextAlign::Left    ? Align::Left
                 : tm->alignment == TextAlign::Right ? Align::Right
                                                     : Align::Center;
      TextBlock b = layoutText(font, tm->text, FontAtlas::kBaseSize, false, al, 0);
      float k = tm->characterSize / font.lineHeight();
      // The anchor is read as a 3 by 3 grid, column a % 3 and row a / 3. Value 4 gives column 1
      // and row 1, so half the width and half the height are taken off and the block is centred on
      // the object.
      int a = static_cast<int>(tm->anchor);
      float ax = (a % 3) * 0.5f * b.width, ay = static_cast<float>(a / 3) * 0.5f * b.height;
      const Mat4& m = tm->transform().worldMatrix();
      auto put = [&](float x, float y, float u, float vv) {
        // Layout y grows downwards and the object's y upwards, hence the minus.
        Vec3 p = m.transformPoint({(x - ax) * k, -(y - ay) * k, 0});
        v.insert(v.end(),
                 {p.x, p.y, p.z, u, vv, tm->color.r, tm->color.g, tm->color.b, tm->color.a});
      };
      for (const GlyphQuad& q : b.quads) {
        put(q.x0, q.y0, q.u0, q.v0);
        put(q.x1, q.y0, q.u1, q.v0);
        put(q.x1, q.y1, q.u1, q.v1);
        put(q.x0, q.y0, q.u0, q.v0);
        put(q.x1, q.y1, q.u1, q.v1);
        put(q.x0, q.y1, q.u0, q.v1);
      }
    }
    if (v.empty()) return;
    glBindVertexArray(text3dVao);
    glBindBuffer(GL_ARRAY_BUFFER, text3dVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glUseProgram(text3dProgram);
    glBindTexture(GL_TEXTURE_2D, font.texture());
    // Nine floats a vertex: position 3, texture 2, colour 4, as the constructor set up for
    // text3dVao.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 9));
    stats.drawCalls++;
  }

  // ---------------------------------------------------------------- UI
  void quad(ScreenRect r, Color c, float kind, GLuint tex, float u0 = 0, float v0 = 0, float u1 = 1,
            float v1 = 1, float fill = 0, float amount = 1, float radius = 0) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    GLuint t = tex ? tex : white.id;
    // Only the last batch can grow, which keeps the drawing order: panel, text, panel makes three
    // batches, while two plain rects in a row share the white texture and make one.
    if (uiBatches.empty() || uiBatches.back().texture != t) uiBatches.push_back({t, ui.size(), 0});
    auto vert = [&](float fx, float fy) {
      ui.push_back({r.x + r.w * fx, r.y + r.h * fy, u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy, fx,
                    fy, c, kind, fill, amount, radius, r.w, r.h});
    };
    vert(0, 0), vert(1, 0), vert(1, 1), vert(0, 0), vert(1, 1), vert(0, 1);
    uiBatches.back().count += 6;
  }

  // Draws text inside `r`; returns the laid-out block's size.
  Vec2 text(ScreenRect r, std::string_view s, float sizePx, Color c, Align al, bool bold,
            bool wrap = true, bool vcenter = true) {
    if (!fontOk || s.empty()) return {};
    TextBlock b = layoutText(font, s, sizePx, bold, al, wrap ? r.w : 0);
    float x = r.x + (al == Align::Left     ? 0
                     : al == Align::Center ? (r.w - b.width) * 0.5f
                                           : r.w - b.width);
    float y = vcenter ? r.y + (r.h - b.height) * 0.5f : r.y;
    for (const GlyphQuad& q : b.quads)
      quad({x + q.x0, y + q.y0, q.x1 - q.x0, q.y1 - q.y0}, c, 1, font.texture(), q.u0, q.v0, q.u1,
           q.v1);
    return {b.width, b.height};
  }

  float textWidth(std::string_view s, float sizePx, bool bold) {
    return fontOk ? layoutText(font, s, sizePx, bold, Align::Left, 0).width : 0;
  }

  // Walks up at most three parents, looking for a Joystick whose handle is this very object. A
  // handle nested deeper is not recognised.
  bool isJoystickHandle(const GameObject& o) {
    const Transform* p = o.transform().parent();
    for (int i = 0; p && i < 3; ++i, p = p->parent())
      if (auto* j = p->gameObject().getComponent<Joystick>())
        if (j->handle && &j->handle->gameObject() == &o) return true;
    return false;
  }

  // Turns one item into quads in the pending list; nothing is drawn until flushUi. Items keep the
  // order of the calls, so later ones cover earlier ones.
  void drawUiItem(World& w, const UiDrawItem& it) {
    stats.uiItems++;
    const GameObject* obj = it.source ? &it.source->gameObject() : nullptr;
    switch (it.kind) {
      case UiDrawItem::Kind::Text: {
        Align al = it.alignment == TextAlign::Left    ? Align::Left
                   : it.alignment == TextAlign::Right ? Align::Right
                                                      : Align::Center;
        text(it.rect, it.text, it.fontSizePx, it.color, al, it.bold);
        break;
      }
      case UiDrawItem::Kind::RawImage: {
        if (it.name.empty()) break;
        const Texture* t = texture(assetsRoot() / "textures" / (it.name + ".png"), false);
        if (!t) {
          warnOnce(w, "render: no texture textures/" + it.name + ".png for a raw image");
          break;
        }
        // uvRect counts from the bottom and v here from the top, so v is flipped: y 0 with height
        // 0.25 gives v 0.75 at the upper edge and 1 at the lower.
        quad(it.rect, it.color, 0, t->id, it.uvRect.x, 1 - it.uvRect.y - it.uvRect.h,
             it.uvRect.x + it.uvRect.w, 1 - it.uvRect.y);
        break;
      }
      case UiDrawItem::Kind::Image: {
        float fill = it.fillAmount >= 1                        ? 0
                     : it.fillMethod == FillMethod::Horizontal ? 1
                     : it.fillMethod == FillMethod::Vertical   ? 2
                                                               : 3;
        // radius matters for kind 4 only. With no corner set, on a 720 px screen a 200 by 60
        // button gets max(13.2, 12) = 13.2, while a bar 10 px high is capped at half its height,
        // 5, and becomes a pill.
        float kind = 0, radius = 0;
        GLuint tex = 0;
        const std::string& n = it.name;
        // A sprite file wins over the built-in shape names, so a file ring.png replaces the drawn
        // ring. Only nameless images take their shape from the object's components.
        if (!n.empty()) {
          if (const Texture* t = texture(assetsRoot() / "textures" / (n + ".png"), false))
            tex = t->id;
          else if (n == "circle" || n == "disc" || n == "knob")
            kind = 2;
          else if (n == "ring")
            kind = 3;
          else if (n == "rounded" || n == "panel" || n == "button")
            kind = 4;
          else
            warnOnce(w, "render: no sprite textures/" + n + ".png (drawn as a plain rect)");
        } else if (obj && obj->getComponent<Joystick>()) {
          kind = 3;
        } else if (obj && isJoystickHandle(*obj)) {
          kind = 2;
        } else if (obj && obj->getComponent<Button>()) {
          kind = 4;
        }
        // Bars round to pills; larger panels and buttons keep a modest corner.
        if (kind == 4 && it.cornerRadiusPx >= 0)
          radius = it.cornerRadiusPx;
        else if (kind == 4)
          radius = std::min(std::min(it.rect.w, it.rect.h) * 0.5f,
                            std::max(std::min(it.rect.w, it.rect.h) * 0.22f,
                                     12 * (screen.y > 0 ? screen.y / 720.0f : 1.0f)));
        if (kind == 4 && obj && obj->getComponent<Button>()) {  // a soft drop under buttons
          ScreenRect sh = it.rect;
          sh.y += std::max(2.0f, it.rect.h * 0.06f);
          // Queued before the button itself so that it lies underneath, with the same fill and
          // radius so that the outlines match.
          quad(sh, {0, 0, 0, 0.25f * it.color.a}, 4, 0, 0, 0, 1, 1, fill, it.fillAmount, radius);
        }
        quad(it.rect, it.color, kind, tex, 0, 0, 1, 1, fill, it.fillAmount, radius);
        break;
      }
    }
  }

  void drawDebugLines() {
    const float s = screen.y > 0 ? screen.y / 720.0f : 1.0f;
    if (!debug.empty()) {
      float size = 18 * std::max(1.0f, s);
      float lh = size * 1.25f;
      float wmax = 0;
      for (auto& l : debug) wmax = std::max(wmax, textWidth(l, size, false));
      // At 720 px each line is 18 * 1.25 = 22.5 px high, so three lines make a box of 77.5 px. It
      // is queued before the text to sit behind it.
      quad({6, 6, wmax + 16, lh * static_cast<float>(debug.size()) + 10}, {0, 0, 0, 0.6f}, 4, 0, 0,
           0, 1, 1, 0, 1, 6);
      for (size_t i = 0; i < debug.size(); ++i)
        text({14, 11 + lh * static_cast<float>(i), wmax + 4, lh}, debug[i], size,
             {0.7f, 1, 0.7f, 1}, Align::Left, false, false, false);
    }
  }

  // Uploads the frame's UI once and draws it batch by batch. Clearing both lists afterwards keeps
  // their storage and stops this frame's quads from showing again in the next.
  void flushUi(int width, int height) {
    if (ui.empty()) return;
    // Set here in full, because a frame without a camera does not run drawScene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(uiProgram, "uTex"), 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : uiBatches) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
      stats.drawCalls++;
    }
    ui.clear();
    uiBatches.clear();
  }
};

// The shared instance buffer has to exist before the meshes, since uploadMesh takes it. A context
// that is too old throws, but a missing font or material file is only logged, and drawing goes on
// without text or with magenta shapes.
Renderer::Renderer(RenderOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& I = *impl_;
  I.opt = std::move(options);
  // epoxy reports the version as major * 10 + minor, so 3.3 is 33 and ES 3.0 is 30.
  if (epoxy_gl_version() < (I.opt.gles ? 30 : 33))
    throw RenderError("the GL context is older than " + std::string(I.opt.gles ? "ES 3.0" : "3.3"));
  using namespace shaders;
  I.meshProgram = buildProgram(kMeshVs, kMeshFs, I.opt.gles, "mesh");
  I.shadowProgram = buildProgram(kMeshVs, kShadowFs, I.opt.gles, "shadow");
  I.particleProgram = buildProgram(kParticleVs, kParticleFs, I.opt.gles, "particle");
  I.text3dProgram = buildProgram(kText3dVs, kText3dFs, I.opt.gles, "text3d");
  I.uiProgram = buildProgram(kUiVs, kUiFs, I.opt.gles, "ui");
  glGenBuffers(1, &I.instanceBuffer);
  for (int s = 0; s < kShapeCount; ++s)
    for (int l = 0; l < kLodCount; ++l) {
      MeshData d = buildShape(s, static_cast<Lod>(l));
      I.meshTriangles[s][l] = static_cast<long>(d.indices.size() / 3);
      I.meshes[s][l] = uploadMesh(d, I.instanceBuffer);
    }
  auto offset = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
  glGenVertexArrays(1, &I.text3dVao);
  glBindVertexArray(I.text3dVao);
  glGenBuffers(1, &I.text3dVbo);
  glBindBuffer(GL_ARRAY_BUFFER, I.text3dVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), offset(3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), offset(5));
  glGenVertexArrays(1, &I.uiVao);
  glBindVertexArray(I.uiVao);
  glGenBuffers(1, &I.uiVbo);
  glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
  const GLsizei us = sizeof(UiVertex);
  const int sizes[6] = {2, 2, 2, 4, 4, 2};
  // Counts floats, not bytes: the attributes start at 0, 2, 4, 6, 10 and 14, and the last ends at
  // the 16 floats of UiVertex.
  size_t at = 0;
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, us, offset(at));
    at += static_cast<size_t>(sizes[i]);
  }
  glBindVertexArray(0);
  const uint8_t px[4] = {255, 255, 255, 255};
  I.white = uploadTexture(px, 1, 1, true);
  I.fontOk = I.font.load(I.opt.fontPath, I.opt.boldFontPath);
  if (!I.fontOk)
    log("render: cannot open the font " + I.opt.fontPath.string() +
        " (install fonts-dejavu-core); text is not drawn");
  try {
    I.materials = Materials::loadFromAssets();
  } catch (const MaterialError& e) {
    log(std::string("render: ") + e.what() + " (every material draws magenta)");
  }
}

// Needs the context current, as the constructor did. The textures map owns the file textures;
// resolved only holds copies of their ids, so nothing is deleted through it.
Renderer::~Renderer() {
  Impl& I = *impl_;
  for (auto& [k, t] : I.textures) deleteTexture(t);
  deleteTexture(I.white);
  for (auto& row : I.meshes)
    for (GpuMesh& g : row) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
  GLuint bufs[3] = {I.instanceBuffer, I.text3dVbo, I.uiVbo};
  glDeleteBuffers(3, bufs);
  GLuint vaos[2] = {I.text3dVao, I.uiVao};
  glDeleteVertexArrays(2, vaos);
  for (GLuint p : {I.meshProgram, I.shadowProgram, I.particleProgram, I.text3dProgram, I.uiProgram})
    glDeleteProgram(p);
}

// Stats and screen are set first, as everything after adds to the one or scales by the other.
// Without a main camera the scene pass gives way to a plain clear, yet the UI still draws. Debug
// lines are queued last so that they end on top.
void Renderer::draw(World& world, int width, int height) {
  Impl& I = *impl_;
  I.stats = {};
  I.screen = {static_cast<float>(width), static_cast<float>(height)};
  glViewport(0, 0, width, height);
  if (Camera* cam = Camera::main()) {
    I.drawScene(world, *cam, width, height);
  } else {
    glClearColor(0.12f, 0.12f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (auto* uis = world.system<UiSystem>())
    for (const UiCanvasDraw& c : uis->drawList())
      for (const UiDrawItem& it : c.items) I.drawUiItem(world, it);
  I.drawDebugLines();
  I.flushUi(width, height);
  glBindVertexArray(0);
}

// The lines stay in every later frame until replaced; an empty list removes them.
void Renderer::setDebugLines(std::vector<std::string> lines) {
  impl_->debug = std::move(lines);
}

// Reads the current framebuffer, so call it after draw and before the buffers are swapped, with
// the size draw was given.
std::vector<uint8_t> Renderer::readPixels(int width, int height) const {
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run from the bottom; files and tests read from the top. Alpha is opaque.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> out(px.size());
  // With a height of 720, output row 0 comes from GL row 719.
  for (int y = 0; y < height; ++y)
    std::copy_n(px.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * rowBytes),
                rowBytes, out.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

// Refers to the live counters, which the next draw resets; copy the struct to keep a frame's
// figures.
const RenderStats& Renderer::stats() const {
  return impl_->stats;
}
// Measures a single unwrapped layout, and gives 0 when no font was loaded.
float Renderer::textWidth(std::string_view text, float sizePx, bool bold) const {
  return impl_->textWidth(text, sizePx, bold);
}

bool Renderer::hasFont() const {
  return impl_->fontOk;
}

std::string Renderer::glDescription() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "OpenGL " + str(GL_VERSION) + " / " + str(GL_RENDERER);
}

}  // namespace ft
