// Which panel of a row is fragile: the row's table by the stored glass level, a fair
// random pick past the table, and the scene's own setting for any other value; the
// "RANDOM : " line in every case. And the obstacle a panel lets go when it breaks.
#include <gtest/gtest.h>

#include "bridge_fixture.h"

namespace ft::test {

namespace {

// The left panel is set sturdy-looking but breakable in the scene, the right one as the
// prefab has it, so a row left alone is told apart from any layout.
const char* kSceneKinds =
    R"(, "PanelL": {"Platform": {"type": 1}, "BreakGlass": {"BreakByImpulse": true}})";

struct Kinds {
  bool leftBreaks, rightBreaks;
  glass::PlatformType left, right;
};

Kinds kindsOf(BridgeRun& run) {
  return {run.panel(0, 0).BreakByImpulse, run.panel(0, 1).BreakByImpulse,
          run.panelObject(0, 0)->getComponent<glass::Platform>()->type,
          run.panelObject(0, 1)->getComponent<glass::Platform>()->type};
}

BridgeRun& oneRow(std::unique_ptr<BridgeRun>& holder, const std::string& table, int level,
                  uint64_t seed = 1) {
  BridgeOptions o;
  o.tables = {table};
  o.rowExtra = kSceneKinds;
  holder = std::make_unique<BridgeRun>(o, seed);
  holder->setLevel(level);
  holder->open();
  return *holder;
}

}  // namespace

TEST(GlassRowLayout, TableEntryDecidesAndAnyOtherValueLeavesTheRowAsSet) {
  using T = glass::PlatformType;
  struct Case {
    const char* table;
    int level;
    const char* line;
    Kinds kinds;
  };
  const Kinds leftFragile{true, false, T::Fragile, T::Sturdy};
  const Kinds rightFragile{false, true, T::Sturdy, T::Fragile};
  const Kinds asSet{true, false, T::Sturdy, T::Fragile};
  for (const Case& c :
       {Case{"[1, 0]", 0, "RANDOM : 1", rightFragile}, Case{"[1, 0]", 1, "RANDOM : 0", leftFragile},
        Case{"[0, 0, 1]", 2, "RANDOM : 1", rightFragile}, Case{"[2]", 0, "RANDOM : 2", asSet},
        Case{"[-1]", 0, "RANDOM : -1", asSet}, Case{"[1, 7]", 1, "RANDOM : 7", asSet}}) {
    SCOPED_TRACE(testing::Message() << c.table << " at level " << c.level);
    std::unique_ptr<BridgeRun> holder;
    BridgeRun& run = oneRow(holder, c.table, c.level);
    const Kinds k = kindsOf(run);
    EXPECT_EQ(k.leftBreaks, c.kinds.leftBreaks);
    EXPECT_EQ(k.rightBreaks, c.kinds.rightBreaks);
    EXPECT_EQ(k.left, c.kinds.left);
    EXPECT_EQ(k.right, c.kinds.right);
    EXPECT_EQ(run.rt.countLogged(c.line), 1u);
  }
}

// Past the table's end, or with no table at all, the row draws its fragile panel: each
// side about half of the time, and the line names the side drawn.
TEST(GlassRowLayout, PastTheTableOrWithoutOneThePickIsFairAndLogged) {
  for (const auto& [table, level] :
       {std::pair{"[1, 0]", 2}, std::pair{"[1]", 5}, std::pair{"[]", 0}}) {
    SCOPED_TRACE(testing::Message() << table << " at level " << level);
    int leftFragile = 0;
    const int runs = 60;
    for (int seed = 1; seed <= runs; ++seed) {
      std::unique_ptr<BridgeRun> holder;
      BridgeRun& run = oneRow(holder, table, level, static_cast<uint64_t>(seed));
      const Kinds k = kindsOf(run);
      ASSERT_NE(k.leftBreaks, k.rightBreaks);
      leftFragile += k.leftBreaks;
      EXPECT_TRUE(run.rt.logged(k.leftBreaks ? "RANDOM : 0" : "RANDOM : 1"));
    }
    EXPECT_GT(leftFragile, runs / 4);
    EXPECT_LT(leftFragile, runs * 3 / 4);
  }
}

// A panel sturdy on its first frame forgets its obstacle; a fragile one lets it go when
// it breaks, active, out of the panel and where it was.
TEST(GlassRowLayout, OnlyAFragilePanelReleasesItsObstacle) {
  BridgeOptions o;
  o.tables = {"[0]"};
  o.extra =
      R"(    {"id": "obsL", "name": "ObstacleL", "parent": "row0/PanelL", "active": false, "position": [0, 0.5, 0]},
    {"id": "obsR", "name": "ObstacleR", "parent": "row0/PanelR", "active": false, "position": [0, 0.5, 0]},
)";
  o.rowExtra =
      R"(, "PanelL": {"Platform": {"Obstacle": {"ref": "obsL"}}}, "PanelR": {"Platform": {"Obstacle": {"ref": "obsR"}}})";
  BridgeRun run(o);
  run.open();
  auto* left = run.panelObject(0, 0)->getComponent<glass::Platform>();
  auto* right = run.panelObject(0, 1)->getComponent<glass::Platform>();
  EXPECT_TRUE(left->Obstacle);
  EXPECT_FALSE(right->Obstacle);
  const Vec3 at = run.rt.object("ObstacleL")->transform().position();
  run.panel(0, 0).BreakIt();
  run.panel(0, 1).BreakIt();
  run.rt.frame();
  GameObject* released = run.rt.object("ObstacleL");
  ASSERT_NE(released, nullptr);
  EXPECT_TRUE(released->activeSelf());
  EXPECT_EQ(released->transform().parent(), nullptr);
  EXPECT_EQ(released->transform().position(), at);
  EXPECT_EQ(run.rt.object("ObstacleR"), nullptr);  // went with its panel
}

}  // namespace ft::test
