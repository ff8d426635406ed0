// The doll's light cycle, song, head, indicators, laser, weather and blade by level, and
// the remaining-players counter, on the small doll fixture scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "doll_fixture.h"

namespace ft::test {

namespace {

// Each test builds its own DollRun, opens the doll at a level and, where the light matters, starts
// the round and steps frames until GameManager::headTime flips. Timing checks go through
// recordPhases, which turns those flips into a list of Phase entries with the step, pitch and
// head-off sound of each. It samples once a frame, so measured lengths are compared with a
// tolerance of two frames. The counter tests leave the light alone and fire shots directly.
struct Phase {
  bool red;
  double length;
  int step;      // TEMP_SQ while the phase ran
  float pitch;   // the song's pitch (walk phases)
  bool headOff;  // dollHeadOff started with this phase
};

// Runs the round through `count` whole phases, noting each one's length and the sounds.
std::vector<Phase> recordPhases(DollRun& run, int count) {
  // The first phase is timed from this call, so call it right after startRound. The light cycle
  // must be running, since the loop ends only after `count` flips of headTime; the phase still
  // open at that point is dropped.
  std::vector<Phase> out;
  AudioSource& song = run.sound("Song");
  AudioSource& off = run.sound("HeadOff");
  bool red = GameManager::headTime;
  double since = run.now();
  bool offWasPlaying = off.isPlaying();
  Phase cur{red, 0, run.gm().TEMP_SQ, song.pitch, offWasPlaying};
  while (static_cast<int>(out.size()) < count) {
    run.rt.frame();
    // Only the frame where the sound goes from silent to playing counts, so a sound that lasts
    // over several frames or into the next phase is noted once.
    const bool started = off.isPlaying() && !offWasPlaying;
    offWasPlaying = off.isPlaying();
    // A sound that starts in the flip frame belongs to the new phase, not the one just closed; the
    // branch below catches one that starts later in a phase.
    if (GameManager::headTime != red) {
      cur.length = run.now() - since;
      out.push_back(cur);
      red = GameManager::headTime;
      since = run.now();
      cur = Phase{red, 0, run.gm().TEMP_SQ, song.pitch, started};
    } else if (started) {
      cur.headOff = true;
    }
  }
  return out;
}

// Expected walk and stop seconds by step for a DollRun with default options. They must agree with
// the tables the fixture scene uses.
constexpr float kWalk[] = {2, 3, 1, 4};
constexpr float kStop[] = {1, 2, 1.5f, 0.5f};
constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST(DollLightCycle, LevelsZeroAndOneUseTheFirstStepThroughout) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    DollRun run({}, 5);
    run.openDoll(level);
    run.startRound();
    // Eight phases are four walk and stop pairs, enough to go once through the table if the step
    // wrongly advanced.
    for (const Phase& p : recordPhases(run, 8)) {
      EXPECT_EQ(p.step, 0);
      EXPECT_NEAR(p.length, p.red ? kStop[0] : kWalk[0], 2 * kFrame);
    }
  }
}

TEST(DollLightCycle, LaterLevelsStartAnywhereAndWalkTheStepsInOrder) {
  std::set<int> starts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    DollRun run({}, seed);
    GameManager& gm = run.openDoll(2 + static_cast<int>(seed % 5));
    // Read before startRound: the start step is already drawn when the doll opens.
    const int first = gm.TEMP_SQ;
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 4);
    starts.insert(first);
    run.startRound();
    std::vector<Phase> phases = recordPhases(run, 10);
    for (size_t i = 0; i < phases.size(); ++i) {
      // A walk phase and the stop after it share a step, hence i / 2. With first = 3, phases 0 and
      // 1 run step 3 and phases 2 and 3 wrap to step 0.
      const int step = (first + static_cast<int>(i / 2)) % 4;
      EXPECT_EQ(phases[i].step, step) << "phase " << i;
      EXPECT_NEAR(phases[i].length, phases[i].red ? kStop[step] : kWalk[step], 2 * kFrame)
          << "phase " << i;
    }
  }
  EXPECT_GE(starts.size(), 3u) << "the start step is drawn";
}

TEST(DollLightCycle, SongFitsEachWalkPhaseAndTheHeadSoundsAlternate) {
  DollRun run(opts("[3, 2, 6, 4]", "[2, 2, 2, 2]"), 3);
  run.openDoll(3);
  run.startRound();
  std::vector<Phase> phases = recordPhases(run, 8);
  const float walks[] = {3, 2, 6, 4};
  for (size_t i = 0; i < phases.size(); ++i) {
    const Phase& p = phases[i];
    if (p.red) continue;
    // Pitch times walk length stays 6, so the 3 s walk plays at pitch 2, the 2 s walk at 3 and the
    // 6 s walk at 1.
    EXPECT_FLOAT_EQ(p.pitch, 6.0f / walks[p.step]) << "phase " << i;
    // The first walk phase starts with the song already playing: no head-off sound.
    EXPECT_EQ(p.headOff, i != 0) << "phase " << i;
  }
}

TEST(DollLightCycle, StopPhaseTurnsTheHeadLightsTheRedIndicatorsAndFiresTheLaser) {
  DollRun run(opts("[2]", "[4]"));
  GameManager& gm = run.openDoll(0);
  // Home screen: one step toward facing away, green indicators.
  EXPECT_TRUE(run.active("Green"));
  EXPECT_FALSE(run.active("Red"));
  EXPECT_FALSE(run.active("RedUi"));
  run.startRound();
  ASSERT_TRUE(run.untilRed());
  run.rt.frame();
  EXPECT_TRUE(run.active("Red"));
  EXPECT_TRUE(run.active("RedUi"));
  EXPECT_FALSE(run.active("Green"));
  EXPECT_FALSE(run.active("GreenUi"));
  EXPECT_TRUE(run.active("Laser"));
  EXPECT_TRUE(gm.laserFired());
  run.rt.seconds(1.5);
  Transform& head = run.rt.object("Head")->transform();
  EXPECT_NEAR(head.eulerAngles().y, 180, 2) << "eased round to face the field";
  // The laser shows for 3 s of a 4 s stop phase.
  run.rt.seconds(1.3);
  EXPECT_TRUE(run.active("Laser"));
  // About 2.8 s of the stop phase have passed, so this step crosses the 3 s mark while the light
  // is still red.
  run.rt.seconds(0.3);
  EXPECT_FALSE(run.active("Laser"));
  EXPECT_TRUE(GameManager::headTime);
  ASSERT_TRUE(run.untilGreen());
  run.rt.frame();
  EXPECT_TRUE(run.active("Green"));
  EXPECT_FALSE(gm.laserFired());
  run.rt.seconds(1.5);
  const float yaw = head.eulerAngles().y;
  // Yaw wraps at 360, so a head just short of zero reads about 359; both sides have to be
  // accepted.
  EXPECT_TRUE(yaw < 3 || yaw > 357) << yaw;
}

TEST(DollLightCycle, ShortStopPhaseLaserGoesWhenTheWalkPhaseBegins) {
  // The stop phase is shorter than the laser's 3 s, so only the start of the walk phase can end it
  // here.
  DollRun run(opts("[2]", "[1]"));
  run.openDoll(0);
  run.startRound();
  ASSERT_TRUE(run.untilRed());
  run.rt.frame();
  EXPECT_TRUE(run.active("Laser"));
  ASSERT_TRUE(run.untilGreen());
  run.rt.frame();
  EXPECT_FALSE(run.active("Laser"));
}

TEST(DollLightCycle, TimeOutTurnsRedAndLosesInTheFrameTheClockRunsOut) {
  // The 10 s walk phase outlasts the clock, so the red light seen below comes from the time-out
  // and not from the cycle.
  DollRun run(opts("[10]", "[1]", "[1.5]", false));
  GameManager& gm = run.openDoll(0);
  run.startRound();
  while (gm.timeLeft() > 0 && run.now() < 5) {
    // Checked on every frame with time left, so together with the check after the loop it pins the
    // loss to the very frame that reaches zero.
    EXPECT_TRUE(gm.IS_GAME_RUNNING);
    run.rt.frame();
  }
  EXPECT_FALSE(gm.IS_GAME_RUNNING) << "lost in the frame the clock reached zero";
  EXPECT_TRUE(GameManager::headTimeFinish);
  EXPECT_TRUE(run.active("Red"));
  EXPECT_FALSE(run.active("Green"));
  EXPECT_EQ(run.text("Clock"), "00:00");
  EXPECT_TRUE(run.sound("Over").isPlaying());
  run.rt.seconds(2.05);
  EXPECT_TRUE(run.active("Fail"));
}

TEST(DollLightCycle, MismatchedLightTablesAreRefusedWithALine) {
  for (const char* stop : {"[1]", "[]"}) {
    SCOPED_TRACE(stop);
    DollRun run(opts("[2, 3]", stop));
    GameManager& gm = run.openDoll(3);
    run.startRound();
    // Longer than the first walk entry of 2 s, so a cycle that ran anyway would have turned red by
    // now. The count of 1 also shows the line isn't repeated every frame.
    run.rt.seconds(4);
    EXPECT_TRUE(gm.IS_GAME_RUNNING);
    EXPECT_FALSE(GameManager::headTime);
    EXPECT_EQ(
        run.rt.countLogged(
            "GameManager: WalkTime and StopTime need the same length, at least 1; no light cycle"),
        1u);
  }
}

TEST(DollLightCycle, TutorialHintShowsForTheFirstThreeSeconds) {
  DollRun run;
  run.openDoll(0);
  run.startRound();
  run.rt.frame();
  EXPECT_TRUE(run.active("Tutorial"));
  run.rt.seconds(2.9);
  EXPECT_TRUE(run.active("Tutorial"));
  run.rt.seconds(0.2);
  EXPECT_FALSE(run.active("Tutorial"));
}

TEST(DollWeather, RainSnowAndBladeFollowTheLevel) {
  struct Row {
    int level;
    bool rain, snow, blade;
  };
  // Levels 1 to 5 each have their own mix; from 6 on only the blade is left, with 40 standing for
  // far later levels.
  const Row rows[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
                      {3, false, false, true},  {4, true, false, true},  {5, false, true, true},
                      {6, false, false, true},  {7, false, false, true}, {40, false, false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    DollRun run;
    run.openDoll(r.level);
    EXPECT_EQ(run.active("Rain"), r.rain);
    EXPECT_EQ(run.active("Snow"), r.snow);
    EXPECT_EQ(run.active("Cutter"), r.blade);
  }
}

TEST(DollCounter, ShotsLowerTheLabelByTwentyToTwentyNineDownToTheFloor) {
  DollRun run(noPlayer());
  GameManager& gm = run.openDoll(0);
  run.rt.frame();
  EXPECT_EQ(run.text("Remain"), "456");
  int last = 456;
  // Going from 456 to 128 takes 328, which is 17 shots even at the smallest drop of 20, so 20
  // shots are sure to reach the floor.
  for (int shot = 0; shot < 20; ++shot) {
    ASSERT_TRUE(run.rt.call("Manager", "GameManager", "Shoot_Enemy"));
    run.rt.frame();
    const int now = std::stoi(run.text("Remain"));
    EXPECT_EQ(now, gm.Total_Player);
    // Above 157 even a drop of 29 stays over 128, so the floor can't shorten the step and the full
    // range applies.
    if (last > 128 + 29) {
      EXPECT_GE(last - now, 20) << "shot " << shot;
      EXPECT_LE(last - now, 29) << "shot " << shot;
    }
    EXPECT_GE(now, 128);
    last = now;
  }
  EXPECT_EQ(last, 128);
}

TEST(DollCounter, AShotFromJustAboveTheFloorLeavesTheFloorAndAWinSetsIt) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    DollRun run(noPlayer(), seed);
    GameManager& gm = run.openDoll(0);
    // Any drop from 140 would land between 111 and 120, so each seed has to be held at the floor.
    gm.Total_Player = 140;
    run.gm().Shoot_Enemy();
    EXPECT_EQ(gm.Total_Player, 128);
  }
  DollRun run(noPlayer());
  GameManager& gm = run.openDoll(0);
  run.startRound();
  // One shot leaves 427 to 436 players, so the 128 read below can only come from the win.
  gm.Shoot_Enemy();
  ASSERT_TRUE(run.rt.call("Manager", "GameManager", "LVL_Complete"));
  run.rt.frame();
  EXPECT_EQ(run.text("Remain"), "128");
}

TEST(DollCounter, EachShotPlaysOneOfTheMuzzleFlashes) {
  DollRun run(noPlayer(), 9);
  GameManager& gm = run.openDoll(0);
  std::set<std::string> flashed;
  for (int i = 0; i < 12; ++i) {
    gm.Shoot_Enemy();
    for (const char* f : {"Flash0", "Flash1"})
      if (auto* ps = run.rt.get<ParticleSystem>(f); ps->isPlaying()) {
        flashed.insert(f);
        // Stopped and cleared so that a flash found playing after the next shot was started by
        // that shot.
        ps->stop();
        ps->clear();
      }
  }
  EXPECT_EQ(flashed.size(), 2u);
}

}  // namespace ft::test
