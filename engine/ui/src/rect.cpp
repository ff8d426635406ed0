/*
 * Computes widget rectangles on demand by walking up to the nearest Canvas or the root, then
 * applying each UIRect on the way back down. Nothing is cached, so a changed anchor, scale or
 * screen size shows in the next query, and each query costs one step per ancestor visited.
 */
#include "ui/rect.h"

#include <cmath>

#include "core/world.h"
#include "ui/ui_system.h"

namespace ft {

namespace {

float matchScale(Vec2 screen, Vec2 ref, float match) {
  // The logarithms below need positive ratios, so an empty screen or reference size falls back to
  // a factor of 1.
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
  float m = clamp01(match);
  // Blend in log space so that 0.5 between a 2x and a 0.5x factor gives 1x.
  float lw = std::log(screen.x / ref.x), lh = std::log(screen.y / ref.y);
  // At match 1 this is the plain height ratio: 1080 over 720 gives 1.5, whatever the width.
  return std::exp(lerp(lw, lh, m));
}

UiLayout rootLayout(Vec2 screen, float scale) {
  return UiLayout{ScreenRect{0, 0, screen.x, screen.y}, Vec2{scale, scale}};
}

}  // namespace

float Canvas::scaleFactor() const {
  return matchScale(world().screenSize(), referenceResolution, matchWidthOrHeight);
}

void Canvas::Awake() {
  if (auto* s = world().system<UiSystem>()) s->track(*this);
}

void Canvas::OnDestroy() {
  if (auto* s = world().system<UiSystem>()) s->untrack();
}

UiLayout canvasLayout(const Canvas& c) {
  return rootLayout(c.world().screenSize(), c.scaleFactor());
}

UiLayout childLayout(const UiLayout& parent, const GameObject& child) {
  const UIRect* r = child.getComponent<UIRect>();
  if (!r) return parent;
  const ScreenRect& p = parent.rect;
  const Vec2 k = parent.unit;
  Vec2 aMin{p.x + p.w * r->anchorMin.x, p.y + p.h * r->anchorMin.y};
  Vec2 aMax{p.x + p.w * r->anchorMax.x, p.y + p.h * r->anchorMax.y};
  // Anchor spans are already screen pixels, so only `size` is multiplied by the unit. In a
  // 1920x1080 parent at unit 1.5, anchors (0,0) to (1,0) with size (0,40) give 1920 by 60.
  Vec2 sz{aMax.x - aMin.x + r->size.x * k.x, aMax.y - aMin.y + r->size.y * k.y};
  Vec2 pivotPt{lerp(aMin.x, aMax.x, r->pivot.x) + r->offset.x * k.x,
               lerp(aMin.y, aMax.y, r->pivot.y) + r->offset.y * k.y};
  Vec3 s = child.transform().localScale();
  // Scaling comes after the pivot point is fixed, so the rect shrinks or grows around it. With
  // pivot x 0.5 at 960, a width of 1920 scaled by 0.5 becomes 960 and starts at 480.
  sz = {sz.x * s.x, sz.y * s.y};
  UiLayout out;
  out.rect = ScreenRect{pivotPt.x - sz.x * r->pivot.x, pivotPt.y - sz.y * r->pivot.y, sz.x, sz.y};
  // The scale is passed on in the unit, so descendants' offsets and sizes shrink with the rect.
  out.unit = {k.x * s.x, k.y * s.y};
  return out;
}

UiLayout layoutOf(const GameObject& o) {
  // Returning here ends the walk and means a UIRect on the canvas's own object is not applied.
  if (const Canvas* c = o.getComponent<Canvas>()) return canvasLayout(*c);
  const Transform* parent = o.transform().parent();
  UiLayout base;
  if (parent) {
    base = layoutOf(parent->gameObject());
  } else {
    Vec2 screen = o.world().screenSize();
    base = rootLayout(screen, matchScale(screen, kDefaultReferenceResolution, 1));
  }
  return childLayout(base, o);
}

ScreenRect UIRect::screenRect() const {
  return layoutOf(gameObject()).rect;
}

}  // namespace ft
