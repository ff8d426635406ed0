// The drawn widgets: Text, Image and RawImage. They hold what the renderer needs;
// layout comes from the object's UIRect (see rect.h), drawing order from the tree.
//
//   auto* t = label.addComponent<Text>();  t->text = "Level - 1";  t->color = Color::red();
//   auto* img = bar.addComponent<Image>(); img->sprite = "bar_green";
//   img->setFillAmount(0.98f);             // clamped to 0..1
//
// Rules:
// - Images and raw images with raycastTarget (the default) take pointer presses, so
//   taps on them never reach colliders or widgets behind; turn it off on decorations
//   that must let presses through (hints, icons over the joystick). Text never takes
//   presses.
// - Fill: horizontal fills from the left edge, vertical from the bottom edge, radial
//   clockwise from 12 o'clock. fillAmount 1 draws the whole image.
// - Sprite and texture names are resolved by the renderer (assets/textures/<name>.png);
//   an empty name draws a plain rectangle of the colour (image) or nothing (raw image).
// - Text is vertically centred in its rect; fontSize is in reference pixels.
#pragma once

#include <string>
#include <string_view>

#include "core/component.h"
#include "core/math.h"

namespace ft {

enum class TextAlign { Left, Center, Right };
enum class FillMethod { Horizontal, Vertical, Radial };

// Names used in scene data ("left", "center", "right"; "horizontal", "vertical",
// "radial"); parse returns false on an unknown name.
const char* textAlignName(TextAlign a);
bool parseTextAlign(std::string_view s, TextAlign& out);
const char* fillMethodName(FillMethod m);
bool parseFillMethod(std::string_view s, FillMethod& out);

class Text : public Component {
 public:
  std::string text;
  Color color = Color::black();
  float fontSize = 24;  // reference pixels
  TextAlign alignment = TextAlign::Left;
  bool bold = false;
};

class Image : public Component {
 public:
  Color color = Color::white();
  std::string sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;
  // Corner radius of the rounded shapes, in reference pixels; negative: the renderer's
  // own rounding (bars become pills, panels get a modest corner).
  float cornerRadius = -1;

  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = f == f ? clamp01(f) : 0; }  // NaN reads as empty

 private:
  float fill_ = 1;
};

struct UvRect {
  float x = 0, y = 0, w = 1, h = 1;
  bool operator==(const UvRect&) const = default;
};

class RawImage : public Component {
 public:
  Color color = Color::white();
  std::string texture;
  UvRect uvRect;  // part of the texture shown, in 0..1 texture coordinates
  bool raycastTarget = true;
};

}  // namespace ft
