/*
 * Turns world-space text labels into glyph triangles and draws them with one call. prepare()
 * rebuilds the vertex list from the labels that are in view and tall enough on screen, and
 * submit() uploads and draws that list. The list is all that passes between the two, so prepare()
 * has to run first each frame.
 */
#include "text3d_pass.h"

#include "core/world.h"
#include "ui/text_mesh.h"
#include "ui/ui_system.h"

namespace ft::render_detail {

namespace {
// Lines under this height on screen are left out: an unreadable smudge (a number on a
// back across the field) costs as much as a legible one.
constexpr float kMinTextLinePx = 3;
// Floats per vertex: 3 position, 2 uv, 4 colour. The attribute offsets, the order put() writes in
// and the division in submit() all rely on it.
constexpr GLsizei kStride = 9;
}  // namespace

Text3dPass::Text3dPass(RenderContext& ctx) : ctx_(ctx) {
  auto offset = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride * sizeof(float), offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride * sizeof(float), offset(3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride * sizeof(float), offset(5));
  glBindVertexArray(0);
}

Text3dPass::~Text3dPass() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void Text3dPass::prepare(World& w, const ViewCull& cull) {
  vertices_.clear();
  auto* uis = w.system<UiSystem>();
  if (!uis || !ctx_.fontOk()) return;
  const FontAtlas& font = ctx_.font();
  std::vector<float>& v = vertices_;
  for (TextMesh* tm : uis->textMeshes()) {
    if (tm->text.empty()) continue;
    const Mat4& m = tm->transform().worldMatrix();
    const Vec3 c = tm->center;
    const Vec3 at = m.transformPoint(c);
    const float line = tm->characterSize * Vec3{m.m[4], m.m[5], m.m[6]}.length();
    // The block may sit off its anchor by its whole size.
    const float reach = line * static_cast<float>(tm->text.size() + 1);
    if (!cull.visible(at, reach)) continue;
    if (cull.pixels(line, at) < kMinTextLinePx) continue;
    Align al = tm->alignment == TextAlign::Left    ? Align::Left
               : tm->alignment == TextAlign::Right ? Align::Right
                                                   : Align::Center;
    TextBlock b = layoutText(font, tm->text, FontAtlas::kBaseSize, false, al, 0);
    float k = tm->characterSize / font.lineHeight();
    // The anchor is read as a 3 by 3 grid, row by row: 5 is column 2, row 1, which shifts the
    // block by its full width and half its height.
    int a = static_cast<int>(tm->anchor);
    float ax = (a % 3) * 0.5f * b.width, ay = static_cast<float>(a / 3) * 0.5f * b.height;
    auto put = [&](float x, float y, float u, float vv) {
      // Layout y grows downwards and the label's y upwards, hence the minus.
      Vec3 p = m.transformPoint({c.x + (x - ax) * k, c.y - (y - ay) * k, c.z});
      v.insert(v.end(), {p.x, p.y, p.z, u, vv, tm->color.r, tm->color.g, tm->color.b, tm->color.a});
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
}

void Text3dPass::submit() {
  const std::vector<float>& v = vertices_;
  if (v.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
               GL_STREAM_DRAW);
  // No uniform is set here: the program must already hold the frame's view, camera and fog. The
  // texture goes to whichever unit is active.
  glUseProgram(ctx_.programs().text3d);
  glBindTexture(GL_TEXTURE_2D, ctx_.font().texture());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / kStride));
  ctx_.stats().drawCalls++;
}

}  // namespace ft::render_detail
