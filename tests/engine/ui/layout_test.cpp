// Rect layout: anchors, pivot, offset and size against the canvas, at the reference
// resolution and on other screens.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace ft::test {
namespace {

// Checks the screen rects worked out from anchors, pivot, offset, size and canvas scale, then the
// draw list built from a widget tree and the setting of an enum field by name. The first test
// crosses each layout in kRects with each screen in kScreens, and later ones build nested, scaled
// and width-matched layouts by hand. Offsets and sizes are in reference pixels, which the canvas
// factor turns into screen pixels, with y growing downwards. Rects are compared within 1e-3
// because they are floats.
void expectRect(const ScreenRect& got, const ScreenRect& want, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.w, want.w, 1e-3f);
  EXPECT_NEAR(got.h, want.h, 1e-3f);
}

// The size is added to the span between the anchors, and the pivot is the point of the rect that
// the offset places. For topBar on 1280x720 the span is 1280, so the width is 1280 - 20 = 1260,
// and with the pivot at the middle the left edge is 640 - 630 = 10.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, offset, size;
};
// Centre box; top-left corner; bottom-right corner; a bar stretched along the top edge.
const RectCase kRects[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
    {"topLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 40}},
    {"bottomRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}},
    {"topBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 40}},
};

struct ScreenCase {
  Vec2 screen;
  // Read with the index of kRects, so a layout added there needs a larger array here and a rect in
  // each screen's entry.
  ScreenRect want[4];  // per kRects entry
};
// At 960x540 the factor is 540 / 720 = 0.75, so the centre box is 75 x 37.5 and starts at 480 -
// 37.5 = 442.5. At 1920x720 the factor stays 1, and only the bar grows, to 1920 - 20 = 1900.
const ScreenCase kScreens[] = {
    {{1280, 720},
     {{590, 335, 100, 50}, {10, 20, 200, 40}, {1170, 610, 100, 100}, {10, 5, 1260, 40}}},
    // Twice the reference: everything doubles.
    {{2560, 1440},
     {{1180, 670, 200, 100}, {20, 40, 400, 80}, {2340, 1220, 200, 200}, {20, 10, 2520, 80}}},
    // Wider at the same height: same pixel sizes, corners follow the edges.
    {{1920, 720},
     {{910, 335, 100, 50}, {10, 20, 200, 40}, {1810, 610, 100, 100}, {10, 5, 1900, 40}}},
    // Smaller screen: factor 0.75 from the height.
    {{960, 540},
     {{442.5f, 251.25f, 75, 37.5f},
      {7.5f, 15, 150, 30},
      {877.5f, 457.5f, 75, 75},
      {7.5f, 3.75f, 945, 30}}},
};

TEST(UiLayout, AnchorsAndOffsetsGiveScreenRectsOnEachScreen) {
  for (const ScreenCase& sc : kScreens) {
    UiFixture f;
    f.w.setScreenSize(sc.screen);
    for (size_t i = 0; i < std::size(kRects); ++i) {
      const RectCase& rc = kRects[i];
      GameObject& o = f.w.createObject(rc.name, &f.canvasObj.transform());
      auto* r = o.addComponent<UIRect>();
      r->anchorMin = rc.anchorMin;
      r->anchorMax = rc.anchorMax;
      r->pivot = rc.pivot;
      r->offset = rc.offset;
      r->size = rc.size;
      expectRect(r->screenRect(), sc.want[i],
                 std::string(rc.name) + " on " + std::to_string(int(sc.screen.x)) + "x" +
                     std::to_string(int(sc.screen.y)));
    }
  }
}

TEST(UiLayout, ChildIsPlacedInsideItsParentAndFollowsTheParentsScale) {
  UiFixture f;
  GameObject& panel = f.widget("Panel", {100, 100}, {400, 200}, nullptr, {0, 0});
  panel.getComponent<UIRect>()->pivot = {0, 0};
  // Anchored and pivoted at the panel's bottom-right corner, which is 500,300. The offset moves
  // that to 490,290, and taking off the size of 50 gives 440,240.
  GameObject& close = f.widget("Close", {-10, -10}, {50, 50}, &panel, {1, 1});
  close.getComponent<UIRect>()->pivot = {1, 1};
  GameObject& bare = f.w.createObject("Bare", &panel.transform());  // no UIRect: fills parent

  expectRect(panel.getComponent<UIRect>()->screenRect(), {100, 100, 400, 200}, "panel");
  expectRect(close.getComponent<UIRect>()->screenRect(), {440, 240, 50, 50}, "child");
  expectRect(layoutOf(bare).rect, {100, 100, 400, 200}, "bare child");

  f.w.setScreenSize({2560, 1440});
  expectRect(close.getComponent<UIRect>()->screenRect(), {880, 480, 100, 100}, "child at 2x");

  // A scaled parent grows about its pivot and scales the child's offsets with it.
  f.w.setScreenSize({1280, 720});
  // The panel's pivot is its top-left corner, so 100,100 stays put and the far corner moves to
  // 900,500. The child's offset doubles to -20 and its size to 100, which gives 780,380.
  panel.transform().setLocalScale({2, 2, 1});
  expectRect(panel.getComponent<UIRect>()->screenRect(), {100, 100, 800, 400}, "scaled panel");
  expectRect(close.getComponent<UIRect>()->screenRect(), {780, 380, 100, 100}, "scaled child");
}

TEST(UiLayout, CanvasMatchingWidthScalesByWidth) {
  UiFixture f;
  f.w.setScreenSize({1920, 720});
  // At 0 the factor comes from the width, 1920 / 1280 = 1.5, where the height would give 1. The
  // box is then 150x75 and starts at 960 - 75 = 885.
  f.canvas.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(f.canvas.scaleFactor(), 1.5f);
  GameObject& o = f.widget("Box", {0, 0}, {100, 50});
  expectRect(o.getComponent<UIRect>()->screenRect(), {885, 322.5f, 150, 75}, "centre");
}

TEST(UiDrawList, ListsVisibleWidgetsInTreeOrderWithScaledTextAndTints) {
  UiFixture f;
  f.w.setScreenSize({2560, 1440});
  GameObject& back = f.widget("Back", {0, 0}, {400, 300});
  back.addComponent<Image>()->sprite = "panel";
  GameObject& label = f.widget("Label", {0, 0}, {200, 40}, &back);
  auto* t = label.addComponent<Text>();
  t->text = "Level - 1";
  t->fontSize = 30;
  GameObject& hidden = f.widget("Hidden", {0, 0}, {10, 10}, &back);
  hidden.addComponent<Image>();
  hidden.setActive(false);
  GameObject& btn = f.widget("Play", {0, 100}, {100, 40});
  auto* face = btn.addComponent<Image>();
  face->color = {1, 0, 0, 1};
  face->setFillAmount(1.7f);
  btn.addComponent<Button>()->interactable = false;

  GameObject& top = f.w.createObject("Top");
  top.addComponent<Canvas>()->sortOrder = 5;
  f.widget("Dim", {0, 0}, {10, 10}, &top).addComponent<RawImage>()->texture = "dim";
  // Created last but sorted lowest, so the list must follow sortOrder. It has no widgets and still
  // gets an entry, which makes three.
  GameObject& bottom = f.w.createObject("Bottom");
  bottom.addComponent<Canvas>()->sortOrder = -1;

  std::vector<UiCanvasDraw> list = f.ui.drawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].canvas, bottom.getComponent<Canvas>());
  EXPECT_EQ(list[1].canvas, &f.canvas);
  EXPECT_EQ(list[2].canvas, top.getComponent<Canvas>());

  const auto& items = list[1].items;
  ASSERT_EQ(items.size(), 3u);  // the inactive image is left out
  EXPECT_EQ(items[0].name, "panel");
  EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[1].text, "Level - 1");
  EXPECT_FLOAT_EQ(items[1].fontSizePx, 60);
  // At twice the reference the label is 400x80 around the screen centre 1280,720, so it starts at
  // 1080,680.
  expectRect(items[1].rect, {1080, 680, 400, 80}, "label");
  EXPECT_FLOAT_EQ(items[2].fillAmount, 1);  // clamped on write
  Button& b = *btn.getComponent<Button>();
  // The button's tint multiplies the image's own colour: red times disabledColor keeps the tint's
  // r and alpha and leaves g and b at 0.
  EXPECT_EQ(items[2].color, (Color{b.disabledColor.r, 0, 0, b.disabledColor.a}));
  EXPECT_EQ(list[2].items.at(0).name, "dim");
}

TEST(UiTypes, EnumFieldsAreNamesAndUnknownNamesAreRefusedWithALine) {
  UiFixture f;
  GameObject& o = f.widget("Label", {0, 0}, {10, 10});
  auto* t = o.addComponent<Text>();
  const FieldInfo* align = f.types.find("Text")->field("alignment");
  ASSERT_NE(align, nullptr);
  align->set(*t, FieldValue(std::string("right")));
  EXPECT_EQ(t->alignment, TextAlign::Right);
  // The value set before must survive the refused name, and the single log line shows that the
  // valid name logged nothing.
  align->set(*t, FieldValue(std::string("middle")));
  EXPECT_EQ(t->alignment, TextAlign::Right);
  ASSERT_EQ(f.logs.size(), 1u);
  EXPECT_EQ(f.logs[0], "Text.alignment: unknown value \"middle\" (one of left, center, right)");
}

}  // namespace
}  // namespace ft::test
