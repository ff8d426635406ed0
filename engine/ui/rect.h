// Screen-space layout: the Canvas at the root of a widget tree and the UIRect that
// places each widget inside its parent.
//
//   GameObject& canvas = world.createObject("HUD");
//   canvas.addComponent<Canvas>();                       // reference 1280x720
//   GameObject& bar = world.createObject("Bar", &canvas.transform());
//   auto* r = bar.addComponent<UIRect>();
//   r->anchorMin = {0, 0}; r->anchorMax = {1, 0};        // stretch along the top edge
//   r->pivot = {0.5f, 0}; r->size = {0, 40};             // 40 reference px tall
//   ScreenRect px = r->screenRect();                     // screen pixels, origin top left
//
// Rules:
// - Every coordinate runs like the screen: origin at the top left, x right, y DOWN.
//   anchor (0,0) is the parent's top-left corner, (1,1) its bottom-right; a positive
//   offset.y moves down.
// - offset and size are reference pixels. The canvas maps them to screen pixels by
//   one factor: screen height / reference height when matchWidthOrHeight is 1 (the
//   default), screen width / reference width at 0, a logarithmic blend in between.
//   So a 1280x720 layout keeps its proportions vertically on any screen and gains or
//   loses room at the sides.
// - The rect: anchor corners are taken in the parent rect; the size is the anchor span
//   plus `size`; the pivot point sits at the anchors' pivot-weighted point plus `offset`.
// - The object's Transform localScale (x, y) scales the rect about its pivot and
//   everything inside it; Transform position and rotation are not used by widgets.
// - An object without a UIRect covers its parent's rect. A UIRect with no Canvas above
//   it is laid out against the whole screen with the default canvas rule.
// - A nested Canvas starts its own tree over the whole screen, with its own sortOrder.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin top left
  // Min edges inclusive, max edges exclusive, so neighbouring rects never both hit.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool operator==(const ScreenRect&) const = default;
};

inline constexpr Vec2 kDefaultReferenceResolution{1280, 720};

class Canvas : public Component {
 public:
  Vec2 referenceResolution = kDefaultReferenceResolution;
  int sortOrder = 0;             // higher draws later and takes pointer presses first
  float matchWidthOrHeight = 1;  // 0: scale by width, 1: by height
  // While shown, takes every press, pointer move and key of the device: nothing behind
  // it sees them (see UiSystem::captureInput).
  bool modal = false;

  // Screen pixels per reference pixel for the world's current screen size.
  float scaleFactor() const;
  void Awake() override;
  void OnDestroy() override;
};

class UIRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0, 0};    // reference pixels, from the anchors to the pivot
  Vec2 size{100, 100};  // reference pixels, added to the anchor span

  ScreenRect screenRect() const;
};

// Where an object's widgets sit: its rect and the screen pixels per reference pixel
// that apply to its offsets, sizes and font sizes (per axis, after transform scales).
struct UiLayout {
  ScreenRect rect;
  Vec2 unit{1, 1};
};

// The layout of a canvas's own object: the whole screen.
UiLayout canvasLayout(const Canvas& c);
// The layout of a child: its UIRect applied inside the parent's layout, or the
// parent's layout unchanged when it has none.
UiLayout childLayout(const UiLayout& parent, const GameObject& child);
// The layout of any object, found by walking up to the nearest Canvas.
UiLayout layoutOf(const GameObject& o);

}  // namespace ft
