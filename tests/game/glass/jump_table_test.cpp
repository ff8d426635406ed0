// Where a jump lands on the shipped bridge: from the start platform and from either lane
// of every row, each command carries the jumper onto the intended panel of the next row
// (or onto the far platform after the last row), and it comes to rest there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "glass/break_glass.h"
#include "glass_fixture.h"
#include "physics/colliders.h"

namespace ft::test {

namespace {

using glass::Direction;

struct Landing {
  bool grounded = false;
  Vec3 rest;
};

// Every panel holds and the bots stay home: only the jump itself is under test.
void quietBridge(GlassRun& run) {
  for (GameObject* o : run.rt.world().objects()) {
    if (auto* g = o->getComponent<glass::BreakGlass>()) {
      g->BreakByImpulse = false;
      g->BreakByVelocity = false;
    }
    if (o->compareTag("Bot")) o->SetActive(false);
  }
}

// Puts the jumper at rest on `spot`, as if it had landed there after jumping to `lane`.
void standAt(GlassRun& run, Vec3 spot, Direction lane) {
  run.player().transform().setPosition(spot + Vec3{0, 0.02f, 0});
  run.body().setVelocity({});
  run.player().PlayerDirection = lane;
  run.until([&] { return run.player().IsGrounded; }, 1);
  run.rt.seconds(0.3);
}

void command(GlassRun& run, Direction d) {
  if (d == Direction::left)
    run.player().BT_Left_Move();
  else
    run.player().BT_Right_Move();
}

Landing jumpFrom(GlassRun& run, Direction d) {
  Landing l;
  command(run, d);
  if (!run.until([&] { return !run.player().IsGrounded; }, 0.5)) return l;
  l.grounded = run.until([&] { return run.player().IsGrounded; }, 3);
  run.rt.seconds(1.0);
  l.grounded = l.grounded && run.player().IsGrounded;
  l.rest = run.at();
  return l;
}

Vec3 panelCentre(glass::Glass_Random_Set& row, int lane) {
  return row.Glass_Obj[static_cast<size_t>(lane)]->transform().position();
}

}  // namespace

// The bridge the way the table sees it: every panel holds, the bots stay home, the round
// runs and its clock is long enough for the whole table.
struct QuietBridge {
  GlassRun run;
  std::vector<glass::Glass_Random_Set*> rows;
  Vec3 start;
  QuietBridge() {
    run.open();
    quietBridge(run);
    run.start();
    rows = run.rows();
    start = run.at();
  }
  Vec3 from(int row, Direction lane) {
    return row < 0 ? start
                   : panelCentre(*rows[static_cast<size_t>(row)], lane == Direction::left ? 0 : 1);
  }
};

struct JumpCase {
  int fromRow;  // -1: the start platform
  Direction lane, command;
};

std::string describe(const JumpCase& c) {
  const char* names[] = {"left", "middle", "right"};
  return "from row " + std::to_string(c.fromRow) + ", lane " + names[static_cast<int>(c.lane)] +
         ", command " + names[static_cast<int>(c.command)];
}

TEST(GlassJumpTable, EveryAcceptedCommandLandsOnTheIntendedPanelOfTheNextRow) {
  QuietBridge b;
  ASSERT_TRUE(b.run.gm().IS_GAME_RUNNING);
  ASSERT_GE(b.rows.size(), 12u);
  std::vector<JumpCase> cases{{-1, Direction::middle, Direction::left},
                              {-1, Direction::middle, Direction::right}};
  for (int r = 0; r + 1 < static_cast<int>(b.rows.size()); ++r)
    for (Direction lane : {Direction::left, Direction::right})
      for (Direction cmd : {Direction::left, Direction::right}) cases.push_back({r, lane, cmd});

  for (const JumpCase& c : cases) {
    SCOPED_TRACE(describe(c));
    b.run.gm().timeValue = 600;
    const Vec3 from = b.from(c.fromRow, c.lane);
    standAt(b.run, from, c.lane);
    const Landing l = jumpFrom(b.run, c.command);
    const Vec3 goal = panelCentre(*b.rows[static_cast<size_t>(c.fromRow + 1)],
                                  c.command == Direction::left ? 0 : 1);
    EXPECT_TRUE(l.grounded);
    // Resting on the panel: inside it by the jumper's own half size.
    EXPECT_LT(std::fabs(l.rest.x - goal.x), 0.75f) << l.rest.x;
    EXPECT_LT(std::fabs(l.rest.z - goal.z), 1.0f) << l.rest.z;
    EXPECT_GT(l.rest.y, -0.05f);
    EXPECT_EQ(b.run.player().PlayerDirection, c.command);
  }
}

// A player who taps again the moment the jumper lands: the jump starts while the body
// still carries its landing speed, and must still reach the intended panel each time.
// Lane sequences: always left, always right, zig-zag, and two mixed ones.
TEST(GlassJumpTable, CommandsGivenOnTheFrameOfLandingStillLandOnTheIntendedPanels) {
  const std::vector<std::string> sequences{"LLLLLLLLLLLLLL", "RRRRRRRRRRRRRR", "LRLRLRLRLRLRLR",
                                           "RRLLRLLLRRRLRL", "LRRRLLRLRRLLLR"};
  for (const std::string& seq : sequences) {
    SCOPED_TRACE(seq);
    QuietBridge b;
    ASSERT_GE(b.rows.size(), seq.size());
    for (size_t r = 0; r < seq.size(); ++r) {
      const Direction cmd = seq[r] == 'L' ? Direction::left : Direction::right;
      ASSERT_TRUE(b.run.until([&] { return b.run.player().IsGrounded; }, 3)) << "row " << r;
      command(b.run, cmd);
      ASSERT_TRUE(b.run.until([&] { return !b.run.player().IsGrounded; }, 0.5)) << "row " << r;
      ASSERT_TRUE(b.run.until([&] { return b.run.player().IsGrounded; }, 3)) << "row " << r;
      const Vec3 goal = panelCentre(*b.rows[r], cmd == Direction::left ? 0 : 1);
      const Vec3 at = b.run.at();
      EXPECT_LT(std::fabs(at.x - goal.x), 0.75f) << "row " << r << " x " << at.x;
      EXPECT_LT(std::fabs(at.z - goal.z), 1.0f) << "row " << r << " z " << at.z;
    }
  }
}

// From the last row every command reaches the far platform and its finish.
TEST(GlassJumpTable, FromTheLastRowEveryCommandReachesTheFinish) {
  for (Direction lane : {Direction::left, Direction::right})
    for (Direction cmd : {Direction::left, Direction::right}) {
      QuietBridge b;
      const JumpCase c{static_cast<int>(b.rows.size()) - 1, lane, cmd};
      SCOPED_TRACE(describe(c));
      standAt(b.run, b.from(c.fromRow, lane), lane);
      b.run.rt.clearLog();
      const Landing l = jumpFrom(b.run, cmd);
      EXPECT_TRUE(l.grounded);
      EXPECT_TRUE(b.run.rt.logged("finish"));
      const Vec3 finish = b.run.rt.object("FinishPlatform")->transform().position();
      EXPECT_GT(l.rest.z, finish.z - 4.2f);
    }
}

}  // namespace ft::test
