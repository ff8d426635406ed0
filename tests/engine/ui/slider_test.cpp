// Sliders: the value is clamped on every write, drives its fill, and survives
// loading and copying through its schema.
#include <gtest/gtest.h>

#include <map>

#include "ui_fixture.h"

namespace ft::test {
namespace {

TEST(UiSlider, ValueIsClampedOnEveryWrite) {
  struct Case {
    float lo, hi;
    bool whole;
    float write, want;
  };
  // With whole numbers on, the result must be a whole number that also lies inside the range. For
  // 0.5..2.5 that leaves 1 and 2: writing 2.6 gives 2, since 3 is past the top, and writing 0.2
  // gives 1, since 0 is below the bottom.
  const Case cases[] = {
      {0, 100, false, 50, 50},
      {0, 100, false, 105, 100},
      {0, 100, false, -3, 0},
      {0, 100, true, 41.6f, 42},
      {0, 100, true, 100.4f, 100},
      {0.5f, 2.5f, true, 2.6f, 2},
      {0.5f, 2.5f, true, 0.2f, 1},
      {100, 0, false, 150, 100},          // a reversed range reads in
                                          // order
      {0, 100, false, std::nanf(""), 7},  // NaN is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " write " << c.write);
    UiFixture f;
    auto* s = f.widget("Meter", {0, 0}, {10, 10}).addComponent<Slider>();
    s->setRange(c.lo, c.hi);
    s->setWholeNumbers(c.whole);
    // A known value goes in first so that the NaN row can show it kept: 7 is still there after the
    // write. In the other rows the second write decides.
    s->setValue(7);
    s->setValue(c.write);
    EXPECT_FLOAT_EQ(s->value(), c.want);
  }
}

TEST(UiSlider, NarrowingTheRangeReclampsTheValue) {
  UiFixture f;
  auto* s = f.widget("Meter", {0, 0}, {10, 10}).addComponent<Slider>();
  s->setRange(0, 100);
  s->setValue(80);
  s->setMaxValue(60);
  EXPECT_FLOAT_EQ(s->value(), 60);
  // The new minimum lies above the maximum of 60, so the two ends swap roles. The value 60 sits on
  // the lower end and stays.
  s->setMinValue(70);  // the range is now 60..70
  EXPECT_FLOAT_EQ(s->value(), 60);
  s->setValue(65.4f);
  s->setWholeNumbers(true);
  EXPECT_FLOAT_EQ(s->value(), 65);
}

TEST(UiSlider, FillRectShowsTheValueFromTheLeftEdge) {
  UiFixture f;
  GameObject& bar = f.widget("Bar", {0, 0}, {200, 20});
  auto* s = bar.addComponent<Slider>();
  GameObject& fill = f.widget("Fill", {0, 0}, {0, 0}, &bar);
  fill.addComponent<Image>();
  s->setRange(0, 100);
  s->setValue(25);
  s->fillRect = fill.getComponent<UIRect>();  // wired after the value was set
  f.w.step(1.0f / 60);
  f.ui.drawList();
  UIRect& r = *fill.getComponent<UIRect>();
  EXPECT_FLOAT_EQ(r.anchorMin.x, 0);
  EXPECT_FLOAT_EQ(r.anchorMax.x, 0.25f);
  // Once wired, a write moves the fill without another frame: 150 is clamped to 100, so the right
  // anchor goes to 1. The bar is 200 wide around x 640, hence the left edge at 540.
  s->setValue(150);
  EXPECT_FLOAT_EQ(r.anchorMax.x, 1);
  ScreenRect px = r.screenRect();
  EXPECT_FLOAT_EQ(px.x, 540);
  EXPECT_FLOAT_EQ(px.w, 200);
}

TEST(UiSlider, LoadingAndCopyingKeepAValueOutsideTheDefaultRange) {
  // The loader writes a component's keys alphabetically; copies go in schema order.
  const std::vector<std::string> orders[] = {
      {"maxValue", "minValue", "value", "wholeNumbers"},
      {"minValue", "maxValue", "wholeNumbers", "value"},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0]);
    UiFixture f;
    GameObject& tmpl = f.w.createTemplate("Meter");
    auto* src = tmpl.addComponent<Slider>();
    const TypeInfo* ti = f.types.find("Slider");
    ASSERT_NE(ti, nullptr);
    const std::map<std::string, FieldValue> values{{"minValue", FieldValue(10.0f)},
                                                   {"maxValue", FieldValue(100.0f)},
                                                   {"value", FieldValue(50.0f)},
                                                   {"wholeNumbers", FieldValue(true)}};
    // Both orders set the bounds before the value; a value written earlier would be clamped to
    // whatever range held at that moment.
    for (const std::string& name : order) ti->field(name)->set(*src, values.at(name));
    EXPECT_FLOAT_EQ(src->value(), 50);
    GameObject& copy = f.w.instantiate(tmpl);
    EXPECT_FLOAT_EQ(copy.getComponent<Slider>()->value(), 50);
    EXPECT_FLOAT_EQ(copy.getComponent<Slider>()->minValue(), 10);
    EXPECT_FLOAT_EQ(copy.getComponent<Slider>()->maxValue(), 100);
  }
}

TEST(UiSlider, InteractableSliderFollowsThePointerAndAMeterDoesNot) {
  UiFixture f;
  GameObject& bar = f.widget("Bar", {0, 0}, {200, 20});  // x 540..740
  auto* s = bar.addComponent<Slider>();
  s->setRange(0, 100);
  // (590 - 540) / 200 is a quarter of the bar, so the press sets 25.
  EXPECT_TRUE(f.down({590, 360}).consumed);
  EXPECT_FLOAT_EQ(s->value(), 25);
  f.move({900, 0});  // held: follows even off the bar
  EXPECT_FLOAT_EQ(s->value(), 100);
  f.up({900, 0});
  // The left edge would read as 0, so a value still at 100 shows that the release ended the drag.
  f.move({540, 360});
  EXPECT_FLOAT_EQ(s->value(), 100);

  s->interactable = false;
  // The press lands mid-bar, where an interactable slider would jump to 50.
  EXPECT_FALSE(f.down({640, 360}).consumed);
  EXPECT_FLOAT_EQ(s->value(), 100);
}

}  // namespace
}  // namespace ft::test
