// GIF_Anim on the fixture scene: when each frame shows, the empty list, restarts after
// switching off, and the hold at time scale 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decor/gif_anim.h"
#include "harness/runtime.h"
#include "register.h"
#include "ui/graphics.h"

namespace ft::test {
namespace {

RuntimeOptions options() {
  RuntimeOptions o;
  o.assets = FT_TEST_DATA;
  o.registerTypes = registerGameTypes;
  return o;
}

constexpr double kFrame = 1.0 / 60;

// A texture change, in seconds of game time since `from`.
struct Change {
  double at;
  std::string texture;
  bool operator==(const Change& o) const {
    return texture == o.texture && std::fabs(at - o.at) < kFrame / 2;
  }
};
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.texture << " at " << c.at << " s";
}

// Runs `seconds` of frames and lists every change of the object's texture.
std::vector<Change> watch(Runtime& rt, const std::string& object, double seconds, double from) {
  RawImage* image = rt.get<RawImage>(object);
  std::vector<Change> changes;
  std::string last = image->texture;
  for (long n = std::lround(seconds / kFrame); n > 0; --n) {
    rt.frame();
    if (image->texture != last) {
      last = image->texture;
      changes.push_back({rt.world().time().time - from, last});
    }
  }
  return changes;
}

TEST(FlipBook, ShowsEachFrameForAQuarterSecondAndTheLastForHalf) {
  struct Case {
    const char* object;
    std::vector<Change> changes;  // over the first 2.6 s
  };
  const Case cases[] = {
      {"Flip3",
       {{0.25, "a"},
        {0.5, "b"},
        {0.75, "c"},  // c stays until the wrap tick has passed
        {1.25, "a"},
        {1.5, "b"},
        {1.75, "c"},
        {2.25, "a"},
        {2.5, "b"}}},
      {"FlipEmpty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    Runtime rt(options());
    rt.open("Decor");
    const double opened = rt.world().time().time;
    EXPECT_EQ(watch(rt, c.object, 2.6, opened), c.changes);
  }
}

TEST(FlipBook, EmptyListKeepsTheImageAndTheIndex) {
  Runtime rt(options());
  rt.open("Decor");
  rt.seconds(3);
  EXPECT_EQ(rt.get<RawImage>("FlipEmpty")->texture, "still");
  EXPECT_EQ(rt.get<GIF_Anim>("FlipEmpty")->temp_id, 0);
}

TEST(FlipBook, SwitchingOffMidCycleRestartsFromTheFirstFrame) {
  struct Case {
    const char* how;
    void (*off)(GameObject&);
    void (*on)(GameObject&);
  };
  const Case cases[] = {
      {"object", [](GameObject& o) { o.SetActive(false); },
       [](GameObject& o) { o.SetActive(true); }},
      {"component", [](GameObject& o) { o.getComponent<GIF_Anim>()->setEnabled(false); },
       [](GameObject& o) { o.getComponent<GIF_Anim>()->setEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Runtime rt(options());
    rt.open("Decor");
    GameObject& flip = *rt.object("Flip3");
    rt.seconds(0.6);
    ASSERT_EQ(rt.get<RawImage>("Flip3")->texture, "b");
    c.off(flip);
    EXPECT_EQ(watch(rt, "Flip3", 1.0, 0), std::vector<Change>{}) << "changed while off";
    c.on(flip);
    EXPECT_EQ(rt.get<GIF_Anim>("Flip3")->temp_id, 0);
    const double back = rt.world().time().time;
    // One loop only: a second one would add changes between these.
    EXPECT_EQ(watch(rt, "Flip3", 1.1, back),
              (std::vector<Change>{{0.25, "a"}, {0.5, "b"}, {0.75, "c"}}));
  }
}

TEST(FlipBook, StandsStillAtTimeScaleZero) {
  Runtime rt(options());
  rt.open("Decor");
  rt.seconds(0.3);
  ASSERT_EQ(rt.get<RawImage>("Flip3")->texture, "a");
  rt.world().setTimeScale(0);
  EXPECT_EQ(watch(rt, "Flip3", 2.0, 0), std::vector<Change>{});
  rt.world().setTimeScale(1);
  // The wait resumes where it stood: 0.2 s were left of it.
  const double resumed = rt.world().time().time;
  EXPECT_EQ(watch(rt, "Flip3", 0.3, resumed), (std::vector<Change>{{0.2, "b"}}));
}

}  // namespace
}  // namespace ft::test
