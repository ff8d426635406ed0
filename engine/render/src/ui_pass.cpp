/*
 * Collects the UI as pixel-space quads and draws them together at the end of the frame. drawList()
 * and debugLines() both end in quad(), which appends six vertices and extends the last batch, or
 * opens a new one when the texture or program changes. flush() uploads the vertices, draws the
 * batches in order and empties both lists. Depth is not tested, so call order is painting order:
 * debug lines made after the draw list land on top of it.
 */
#include "ui_pass.h"

#include <algorithm>

#include "core/assets.h"
#include "core/world.h"
#include "ui/ui_system.h"

namespace ft::render_detail {

namespace {

// Looks at three ancestors at most, so a handle nested deeper below its joystick is not
// recognised.
bool isJoystickHandle(const GameObject& o) {
  const Transform* p = o.transform().parent();
  for (int i = 0; p && i < 3; ++i, p = p->parent())
    if (auto* j = p->gameObject().getComponent<Joystick>())
      if (j->handle && &j->handle->gameObject() == &o) return true;
  return false;
}

// Kinds that share a look share a program and can share a batch; the shader tells them apart by
// the kind stored in each vertex.
UiLook lookOf(UiQuadKind k) {
  switch (k) {
    case UiQuadKind::Disc:
    case UiQuadKind::Ring:
      return UiLook::Round;
    case UiQuadKind::Rounded:
      return UiLook::Rounded;
    case UiQuadKind::Image:
    case UiQuadKind::Glyph:
      break;
  }
  return UiLook::Sampled;
}

Align alignOf(TextAlign a) {
  return a == TextAlign::Left ? Align::Left : a == TextAlign::Right ? Align::Right : Align::Center;
}

}  // namespace

UiPass::UiPass(RenderContext& ctx) : ctx_(ctx) {
  auto offset = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // Must follow the field order of Vertex: 16 floats in all, with params starting at float 10 and
  // size at 14.
  const int sizes[6] = {2, 2, 2, 4, 4, 2};  // pos, uv, local, colour, params, size
  size_t at = 0;
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, offset(at));
    at += static_cast<size_t>(sizes[i]);
  }
  glBindVertexArray(0);
}

UiPass::~UiPass() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiPass::quad(ScreenRect r, Color c, const Quad& q) {
  // Dropped before a batch is looked up, so an invisible quad cannot split a run.
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  GLuint t = q.texture ? q.texture : ctx_.whiteTexture();
  // A run of quads of one texture and one look is one draw; the order stays as made.
  GLuint prog = ctx_.uiProgram(lookOf(q.kind), q.fill == UiFill::Radial);
  if (batches_.empty() || batches_.back().texture != t || batches_.back().program != prog)
    batches_.push_back({t, prog, vertices_.size(), 0});
  const float kind = static_cast<float>(q.kind), fill = static_cast<float>(q.fill);
  // The corner factors also serve as the local 0 to 1 coordinates from which the shader cuts fills
  // and shapes. The size is repeated in each vertex so that radii and soft edges can be worked out
  // in pixels.
  auto vert = [&](float fx, float fy) {
    vertices_.push_back({r.x + r.w * fx, r.y + r.h * fy, q.u0 + (q.u1 - q.u0) * fx,
                         q.v0 + (q.v1 - q.v0) * fy, fx, fy, c, kind, fill, q.amount, q.radius, r.w,
                         r.h});
  };
  vert(0, 0), vert(1, 0), vert(1, 1), vert(0, 0), vert(1, 1), vert(0, 1);
  batches_.back().count += 6;
}

void UiPass::text(ScreenRect r, std::string_view s, float sizePx, Color c, Align al, bool bold,
                  bool wrap, bool vcenter) {
  if (!ctx_.fontOk() || s.empty()) return;
  const FontAtlas& font = ctx_.font();
  TextBlock b = layoutText(font, s, sizePx, bold, al, wrap ? r.w : 0);
  // A block 60 wide in a rect at x 10, 100 wide, starts at 10, 30 or 50. A centred block wider
  // than the rect sticks out equally on both sides.
  float x = r.x + (al == Align::Left     ? 0
                   : al == Align::Center ? (r.w - b.width) * 0.5f
                                         : r.w - b.width);
  float y = vcenter ? r.y + (r.h - b.height) * 0.5f : r.y;
  // One Quad serves the whole text; only its uvs change per glyph, so the glyphs fall into a
  // single batch.
  Quad q;
  q.kind = UiQuadKind::Glyph;
  q.texture = font.texture();
  for (const GlyphQuad& g : b.quads) {
    q.u0 = g.u0, q.v0 = g.v0, q.u1 = g.u1, q.v1 = g.v1;
    quad({x + g.x0, y + g.y0, g.x1 - g.x0, g.y1 - g.y0}, c, q);
  }
}

float UiPass::textWidth(std::string_view s, float sizePx, bool bold) const {
  return ctx_.fontOk() ? layoutText(ctx_.font(), s, sizePx, bold, Align::Left, 0).width : 0;
}

void UiPass::drawList(World& w) {
  auto* uis = w.system<UiSystem>();
  if (!uis) return;
  for (const UiCanvasDraw& c : uis->drawList())
    for (const UiDrawItem& it : c.items) item(w, it);
}

void UiPass::item(World& w, const UiDrawItem& it) {
  ctx_.stats().uiItems++;
  switch (it.kind) {
    case UiDrawItem::Kind::Text:
      text(it.rect, it.text, it.fontSizePx, it.color, alignOf(it.alignment), it.bold);
      break;
    case UiDrawItem::Kind::RawImage: {
      if (it.name.empty()) break;
      const Texture* t = ctx_.texture(assetsRoot() / "textures" / (it.name + ".png"), false);
      if (!t) {
        ctx_.warnOnce(w, "render: no texture textures/" + it.name + ".png for a raw image");
        break;
      }
      Quad q;
      q.texture = t->id;
      // uvRect counts v from the bottom while v0 belongs to the quad's top edge: y 0 and h 0.5
      // give v0 = 0.5 and v1 = 1.
      q.u0 = it.uvRect.x, q.v0 = 1 - it.uvRect.y - it.uvRect.h;
      q.u1 = it.uvRect.x + it.uvRect.w, q.v1 = 1 - it.uvRect.y;
      quad(it.rect, it.color, q);
      break;
    }
    case UiDrawItem::Kind::Image:
      image(w, it);
      break;
  }
}

// A sprite file when there is one, else the built-in shape its name (or its widget) asks for.
void UiPass::image(World& w, const UiDrawItem& it) {
  const GameObject* obj = it.source ? &it.source->gameObject() : nullptr;
  Quad q;
  // An amount of 1 or more is Whole whatever the method, so a full radial image needs no radial
  // program and can batch with its neighbours.
  q.fill = it.fillAmount >= 1                        ? UiFill::Whole
           : it.fillMethod == FillMethod::Horizontal ? UiFill::Horizontal
           : it.fillMethod == FillMethod::Vertical   ? UiFill::Vertical
                                                     : UiFill::Radial;
  q.amount = it.fillAmount;
  const std::string& n = it.name;
  // A name decides alone; the widget checks below apply only to images without one.
  if (!n.empty()) {
    if (const Texture* t = ctx_.texture(assetsRoot() / "textures" / (n + ".png"), false))
      q.texture = t->id;
    else if (n == "circle" || n == "disc" || n == "knob")
      q.kind = UiQuadKind::Disc;
    else if (n == "ring")
      q.kind = UiQuadKind::Ring;
    else if (n == "rounded" || n == "panel" || n == "button")
      q.kind = UiQuadKind::Rounded;
    else
      ctx_.warnOnce(w, "render: no sprite textures/" + n + ".png (drawn as a plain rect)");
  } else if (obj && obj->getComponent<Joystick>()) {
    q.kind = UiQuadKind::Ring;
  } else if (obj && isJoystickHandle(*obj)) {
    q.kind = UiQuadKind::Disc;
  } else if (obj && obj->getComponent<Button>()) {
    q.kind = UiQuadKind::Rounded;
  }
  if (q.kind == UiQuadKind::Rounded) {
    // Bars round to pills; larger panels and buttons keep a modest corner.
    const float side = std::min(it.rect.w, it.rect.h);
    // A negative cornerRadiusPx asks for an automatic radius. At UI scale 1, a bar 20 high gets
    // min(10, max(4.4, 12)) = 10, a full pill, and a panel with a shorter side of 200 gets
    // min(100, max(44, 12)) = 44.
    q.radius = it.cornerRadiusPx >= 0
                   ? it.cornerRadiusPx
                   : std::min(side * 0.5f, std::max(side * 0.22f, 12 * ctx_.uiScale()));
    if (obj && obj->getComponent<Button>()) {  // a soft drop under buttons
      // Made before the button's own quad so that it is painted beneath. The copy keeps the fill,
      // so a partly filled button has an equally cut shadow.
      ScreenRect sh = it.rect;
      sh.y += std::max(2.0f, it.rect.h * 0.06f);
      Quad drop = q;
      drop.texture = 0;
      quad(sh, {0, 0, 0, 0.25f * it.color.a}, drop);
    }
  }
  quad(it.rect, it.color, q);
}

void UiPass::debugLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const float size = 18 * std::max(1.0f, ctx_.uiScale());
  const float lh = size * 1.25f;
  float wmax = 0;
  // The panel has to be made before the text it lies under, so the widest line is measured first.
  for (auto& l : lines) wmax = std::max(wmax, textWidth(l, size, false));
  Quad panel;
  panel.kind = UiQuadKind::Rounded;
  panel.radius = 6;
  quad({6, 6, wmax + 16, lh * static_cast<float>(lines.size()) + 10}, {0, 0, 0, 0.6f}, panel);
  for (size_t i = 0; i < lines.size(); ++i)
    text({14, 11 + lh * static_cast<float>(i), wmax + 4, lh}, lines[i], size, {0.7f, 1, 0.7f, 1},
         Align::Left, false, false, false);
}

void UiPass::flush(int width, int height) {
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage adds up: 0.5 drawn over 0.5 gives 0.5
  // + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5. The state set here is not restored
  // afterwards.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  // 0 names no program object, so the first batch sets its program and uniforms. Uniforms belong
  // to a program, so they are set again at each switch.
  GLuint used = 0;
  for (const Batch& b : batches_) {
    if (b.program != used) {
      used = b.program;
      glUseProgram(used);
      glUniform2f(glGetUniformLocation(used, "uScreen"), static_cast<float>(width),
                  static_cast<float>(height));
      glUniform1i(glGetUniformLocation(used, "uTex"), 0);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ctx_.stats().drawCalls++;
  }
  // Cleared together, since batches hold indices into the vertices; clearing also keeps this
  // frame's quads out of the next flush.
  vertices_.clear();
  batches_.clear();
}

}  // namespace ft::render_detail
