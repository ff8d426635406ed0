// The UI pass: the UI system's draw list, canvas by canvas, then the debug lines, as
// screen-space quads the UI shader shapes (shaders.h, kUiFs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render_context.h"
#include "ui/rect.h"

namespace ft {
class World;
struct UiDrawItem;
}  // namespace ft

namespace ft::render_detail {

// What the UI fragment shader makes of a quad.
enum class UiQuadKind { Image = 0, Glyph = 1, Disc = 2, Ring = 3, Rounded = 4 };
// Which part of a quad its fill amount keeps.
enum class UiFill { Whole = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

class UiPass {
 public:
  explicit UiPass(RenderContext& ctx);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void drawList(World& w);
  void debugLines(const std::vector<std::string>& lines);
  // Sends the frame's quads, in the order they were made.
  void flush(int width, int height);
  float textWidth(std::string_view s, float sizePx, bool bold) const;

 private:
  struct Quad {
    UiQuadKind kind = UiQuadKind::Image;
    GLuint texture = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    UiFill fill = UiFill::Whole;
    float amount = 1;
    float radius = 0;  // Rounded: corner radius in pixels
  };
  struct Vertex {
    float x, y, u, v, lx, ly;
    Color color;
    float kind, fill, amount, radius;
    float w, h;
  };
  struct Batch {
    GLuint texture, program;
    size_t first, count;
  };

  void quad(ScreenRect r, Color c, const Quad& q);
  // Text inside `r`: aligned across, centred down when `vcenter`, wrapped when `wrap`.
  void text(ScreenRect r, std::string_view s, float sizePx, Color c, Align al, bool bold,
            bool wrap = true, bool vcenter = true);
  void item(World& w, const UiDrawItem& it);
  void image(World& w, const UiDrawItem& it);

  RenderContext& ctx_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace ft::render_detail
