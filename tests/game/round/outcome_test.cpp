// The end of a round: the fail and win sequences of each manager with their timings,
// the end-of-round steps, the level advance and the rate-us rule.
#include <gtest/gtest.h>

#include <climits>

#include "anim/animation.h"
#include "round_fixture.h"

namespace ft::test {
namespace {

struct Sequence {
  ManagerScene m;
  const char* failSound;  // plays at once on GameOver ("" none)
  double failDialog;      // seconds to the fail dialog
  bool failHidesGameplay;
  bool failPlaysDialogSound;
  double winSound;   // seconds to the win sound
  double winDialog;  // seconds from the win sound to the dialog and advance
  bool winHidesGameplay;
};
const Sequence kSequences[] = {
    {kDoll, "OverSound", 2, false, false, 0, 2, false},
    {kCookie, "OverSound", 1, false, true, 0, 1, false},
    {kGlass, "FallSound", 1, true, true, 0, 1, true},
    {kTug, "", 3, true, true, 2, 1, true},
};
constexpr double kBefore = 0.05;  // a few frames short of a step
constexpr double kAfter = 0.1;    // a few frames past it

void startRunning(RoundRun& r, const ManagerScene& m) {
  r.openRound(m.scene);
  r.startRound();
  r.rt.seconds(1.5);  // the fast clock of a 10 s round has started
  if (m.type != kDoll.type) {
    ASSERT_TRUE(r.playing("FastSound"));
  }
  r.rt.get<AudioSource>("DollSong")->play();
  r.rt.get<AudioSource>("CrowdSound")->play();
}

TEST(RoundOutcome, FailSequenceOfEachManager) {
  for (const Sequence& s : kSequences) {
    SCOPED_TRACE(s.m.scene);
    RoundRun r;
    startRunning(r, s.m);
    ASSERT_TRUE(r.call(s.m, "GameOver"));
    const double t0 = r.now();
    EXPECT_FALSE(r.flag(s.m, "IS_GAME_RUNNING"));
    for (const char* snd : {"OverSound", "FallSound"})
      EXPECT_EQ(r.playing(snd), std::string(snd) == s.failSound) << snd;
    // Running sounds of the round stop at once.
    EXPECT_FALSE(r.playing("FastSound"));
    EXPECT_EQ(r.playing("DollSong"), s.m.type != kDoll.type);
    EXPECT_EQ(r.playing("CrowdSound"), s.m.type != kTug.type);

    r.runTo(t0, s.failDialog - kBefore);
    EXPECT_FALSE(r.active("FailDialog"));
    EXPECT_FALSE(r.playing("DialogSound"));
    r.runTo(t0, s.failDialog + kAfter);
    EXPECT_TRUE(r.active("FailDialog"));
    EXPECT_EQ(r.playing("DialogSound"), s.failPlaysDialogSound);
    EXPECT_EQ(r.active("Gameplay"), !s.failHidesGameplay);
    if (s.m.type == kGlass.type) {
      EXPECT_FALSE(r.active("Jumper"));
    }
    // A loss changes no progress.
    r.rt.seconds(3);
    EXPECT_FALSE(r.hasPref(s.m.levelKey));
    EXPECT_FALSE(r.hasPref(keys::LOAD_SCENE_NUMBER));
    EXPECT_FALSE(r.hasPref(keys::RATE_Dialog_Open));
    EXPECT_FALSE(r.active("CompleteDialog"));
    EXPECT_FALSE(r.active("RateDialog"));
  }
}

TEST(RoundOutcome, WinSequenceOfEachManager) {
  for (const Sequence& s : kSequences) {
    SCOPED_TRACE(s.m.scene);
    RoundRun r;
    startRunning(r, s.m);
    ASSERT_TRUE(r.call(s.m, "LVL_Complete"));
    const double t0 = r.now();
    EXPECT_FALSE(r.flag(s.m, "IS_GAME_RUNNING"));
    EXPECT_FALSE(r.playing("FastSound"));
    EXPECT_EQ(r.playing("DollSong"), s.m.type != kDoll.type);
    EXPECT_EQ(r.playing("CrowdSound"), s.m.type != kTug.type);
    EXPECT_EQ(r.playing("WinSound"), s.winSound == 0);
    if (s.winSound > 0) {
      r.runTo(t0, s.winSound - kBefore);
      EXPECT_FALSE(r.playing("WinSound"));
      r.runTo(t0, s.winSound + kAfter);
      EXPECT_TRUE(r.playing("WinSound"));
    }
    EXPECT_FALSE(r.playing("OverSound"));

    const double dialog = s.winSound + s.winDialog;
    r.runTo(t0, dialog - kBefore);
    EXPECT_FALSE(r.active("CompleteDialog"));
    EXPECT_FALSE(r.hasPref(s.m.levelKey)) << "the level advances with the dialog";
    r.runTo(t0, dialog + kAfter);
    EXPECT_TRUE(r.active("CompleteDialog"));
    EXPECT_EQ(r.active("Gameplay"), !s.winHidesGameplay);
    EXPECT_EQ(r.pref(s.m.levelKey), 1);
    EXPECT_EQ(r.pref(keys::DISPLAY_LEVEL_NUMBER), 1);
    EXPECT_EQ(r.pref(keys::LOAD_SCENE_NUMBER), 1);

    r.runTo(t0, dialog + 1 - kBefore);
    EXPECT_FALSE(r.hasPref(keys::RATE_Dialog_Open));
    r.runTo(t0, dialog + 1 + kAfter);
    EXPECT_EQ(r.pref(keys::RATE_Dialog_Open), 1);  // first win: counted, no prompt
    EXPECT_FALSE(r.active("RateDialog"));
    EXPECT_FALSE(r.active("FailDialog"));
  }
}

TEST(RoundOutcome, TugWarEndSetsItsFlagAndPlaysTheBlade) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "won" : "lost");
    RoundRun r;
    r.openRound(kTug.scene);
    r.startRound();
    r.call(kTug, won ? "LVL_Complete" : "GameOver");
    EXPECT_EQ(r.flag(kTug, "IS_WIN"), won);
    EXPECT_EQ(r.flag(kTug, "IS_LOOSE"), !won);
    EXPECT_TRUE(r.rt.get<Animation>("Blade")->isPlaying("Swipe"));
  }
}

TEST(RoundOutcome, DollWinSetsTheRemainingPlayersTo128) {
  RoundRun r;
  r.openRound(kDoll.scene);
  EXPECT_EQ(std::get<int>(r.rt.field("Manager", "GameManager", "Total_Player").v), 456);
  r.startRound();
  r.call(kDoll, "LVL_Complete");
  EXPECT_EQ(std::get<int>(r.rt.field("Manager", "GameManager", "Total_Player").v), 128);
}

// Whichever report comes first decides the round; later ones change nothing.
TEST(RoundOutcome, ARoundEndsOnce) {
  for (const ManagerScene& m : kAllManagers) {
    SCOPED_TRACE(m.scene);
    {
      RoundRun r;
      r.openRound(m.scene);
      r.startRound();
      r.call(m, "LVL_Complete");
      r.call(m, "GameOver");
      r.rt.seconds(5);
      EXPECT_TRUE(r.active("CompleteDialog"));
      EXPECT_FALSE(r.active("FailDialog"));
      EXPECT_FALSE(r.playing("OverSound"));
      EXPECT_FALSE(r.playing("FallSound"));
    }
    {
      RoundRun r;
      r.openRound(m.scene);
      r.startRound();
      r.call(m, "GameOver");
      r.call(m, "LVL_Complete");
      r.call(m, "GameOver");
      r.rt.seconds(5);
      EXPECT_TRUE(r.active("FailDialog"));
      EXPECT_FALSE(r.active("CompleteDialog"));
      EXPECT_FALSE(r.hasPref(m.levelKey));
    }
  }
}

TEST(RoundOutcome, ReportsOnTheHomeScreenAreIgnored) {
  RoundRun r;
  r.openRound(kCookie.scene);
  r.call(kCookie, "GameOver");
  r.call(kCookie, "LVL_Complete");
  r.call(kCookie, "Kill_Player_Anim_Call");
  r.rt.seconds(3);
  EXPECT_FALSE(r.active("FailDialog"));
  EXPECT_FALSE(r.active("CompleteDialog"));
  EXPECT_FALSE(r.active("KillPlayer"));
  EXPECT_FALSE(r.flag(kCookie, "IS_Kill_Player"));
}

// A cookie round out of time: the clock shows 00:00, the hand-over runs once, and the
// execution's GameOver brings the fail dialog 1 s later.
TEST(RoundOutcome, CookieTimeOutHandsOverOnce) {
  RoundRun r;
  r.rt.open(kCookie.scene);
  r.manager().LevelTime = {0.5f};
  r.rt.frame();
  r.startRound();
  r.rt.object("Cookie1")->setActive(true);  // the chosen cookie
  r.rt.seconds(0.55);
  ASSERT_TRUE(r.flag(kCookie, "IS_Kill_Player"));
  EXPECT_EQ(r.text("ClockText"), "00:00");
  EXPECT_TRUE(r.flag(kCookie, "IS_GAME_RUNNING"));
  r.rt.seconds(0.3);
  r.call(kCookie, "Kill_Player_Anim_Call");  // a wrong tap now changes nothing
  EXPECT_TRUE(r.active("Cookie1"));
  EXPECT_FALSE(r.active("KillPlayer"));
  r.rt.seconds(0.5);
  EXPECT_FALSE(r.active("Cookie1"));
  EXPECT_TRUE(r.playing("SadSound"));
  EXPECT_TRUE(r.active("KillPlayer"));
  // No second execution follows.
  r.rt.object("KillPlayer")->setActive(false);
  r.rt.seconds(1.5);
  EXPECT_FALSE(r.active("KillPlayer"));
  EXPECT_EQ(r.text("ClockText"), "00:00");
  // The execution ends the round.
  r.call(kCookie, "GameOver");
  EXPECT_TRUE(r.playing("OverSound"));
  r.rt.seconds(0.9);
  EXPECT_FALSE(r.active("FailDialog"));
  r.rt.seconds(0.2);
  EXPECT_TRUE(r.active("FailDialog"));
}

TEST(RoundOutcome, GlassHandOverOnlyFreezesTheClock) {
  RoundRun r;
  r.openRound(kGlass.scene);
  r.startRound();
  r.call(kGlass, "Kill_Player_Anim_Call");
  r.rt.seconds(2);
  EXPECT_TRUE(r.flag(kGlass, "IS_GAME_RUNNING"));
  EXPECT_FALSE(r.active("FailDialog"));
  EXPECT_TRUE(r.active("Jumper"));
  EXPECT_EQ(r.text("ClockText"), "00:10");
}

// The hand-over's execution does not start when the round ended during its wait.
TEST(RoundOutcome, CookieHandOverStopsWhenTheRoundEndedMeanwhile) {
  RoundRun r;
  r.openRound(kCookie.scene);
  r.startRound();
  r.call(kCookie, "Kill_Player_Anim_Call");
  r.rt.seconds(0.3);
  r.call(kCookie, "GameOver");
  r.rt.seconds(1);
  EXPECT_FALSE(r.active("KillPlayer"));
  EXPECT_FALSE(r.playing("SadSound"));
}

// Win one round of the cookie scene from a fresh scene load.
void winCookieRound(RoundRun& r) {
  r.openRound(kCookie.scene);
  r.startRound();
  r.call(kCookie, "LVL_Complete");
  r.rt.seconds(2.1);
}

TEST(RateUsRule, PromptOpensOnEverySecondWin) {
  RoundRun r;
  const struct {
    int stored;
    bool prompt;
  } wins[] = {{1, false}, {0, true}, {1, false}, {0, true}};
  for (const auto& w : wins) {
    winCookieRound(r);
    EXPECT_EQ(r.pref(keys::RATE_Dialog_Open), w.stored);
    EXPECT_EQ(r.active("RateDialog"), w.prompt);
    EXPECT_TRUE(r.active("CompleteDialog"));
  }
}

TEST(RateUsRule, AfterTheAnswerThePromptNeverOpensAndTheCountGoesOn) {
  RoundRun r;
  r.setPref(keys::RATE_CLICK, 1);
  r.setPref(keys::RATE_Dialog_Open, 1);
  for (int expected : {2, 3, 4, 5}) {
    winCookieRound(r);
    EXPECT_EQ(r.pref(keys::RATE_Dialog_Open), expected);
    EXPECT_FALSE(r.active("RateDialog"));
  }
}

TEST(RateUsRule, DamagedCountsStayInRange) {
  struct Case {
    int stored, after;
    bool prompt;
  } cases[] = {{-7, 1, false}, {INT_MAX, 0, true}};
  for (const Case& c : cases) {
    RoundRun r;
    r.setPref(keys::RATE_Dialog_Open, c.stored);
    winCookieRound(r);
    EXPECT_EQ(r.pref(keys::RATE_Dialog_Open), c.after);
    EXPECT_EQ(r.active("RateDialog"), c.prompt);
  }
  RoundRun r;
  r.setPref(keys::RATE_CLICK, 1);
  r.setPref(keys::RATE_Dialog_Open, INT_MAX);
  winCookieRound(r);
  EXPECT_EQ(r.pref(keys::RATE_Dialog_Open), INT_MAX);
}

// The per-game level wraps after the last LevelTime entry; the shown level keeps
// counting; only the advancing game's key changes among the level keys.
TEST(LevelAdvance, WrapsAfterTheLastEntryWhileTheShownLevelCounts) {
  for (const ManagerScene& m : kAllManagers) {
    SCOPED_TRACE(m.scene);
    RoundRun r;
    const int levels[] = {1, 2, 3, 4, 0, 1};
    for (int i = 0; i < 6; ++i) {
      r.openRound(m.scene);
      EXPECT_EQ(r.text("LevelText"), "Level - " + std::to_string(i + 1));
      r.call(m, "SKIP_LEVEL_BTN");
      EXPECT_EQ(r.pref(m.levelKey), levels[i]);
      EXPECT_EQ(r.pref(keys::DISPLAY_LEVEL_NUMBER), i + 1);
      EXPECT_EQ(r.pref(keys::LOAD_SCENE_NUMBER), i + 1);
    }
    for (const ManagerScene& other : kAllManagers)
      if (other.levelKey != m.levelKey) {
        EXPECT_FALSE(r.hasPref(other.levelKey)) << other.levelKey;
      }
    EXPECT_FALSE(r.hasPref(keys::RATE_Dialog_Open));
  }
}

// A level outside the table (a damaged or edited store) advances to level 0; counters
// never wrap negative.
TEST(LevelAdvance, OutOfRangeStoredValuesAdvanceToValidOnes) {
  struct Case {
    int level, levelAfter;
    int counter, counterAfter;  // _DISPLAY_LEVEL_NUMBER and LOAD_SCENE_NUMBER
  } cases[] = {
      {-4, 0, -2, 1},
      {9, 0, INT_MAX, INT_MAX},
      {INT_MIN, 0, 0, 1},
      {INT_MAX, 0, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    RoundRun r;
    r.setPref(kGlass.levelKey, c.level);
    r.setPref(keys::DISPLAY_LEVEL_NUMBER, c.counter);
    r.setPref(keys::LOAD_SCENE_NUMBER, c.counter);
    r.openRound(kGlass.scene);
    EXPECT_EQ(r.text("ClockText"), "01:00");
    r.call(kGlass, "SKIP_LEVEL_BTN");
    EXPECT_EQ(r.pref(kGlass.levelKey), c.levelAfter);
    EXPECT_EQ(r.pref(keys::DISPLAY_LEVEL_NUMBER), c.counterAfter);
    EXPECT_EQ(r.pref(keys::LOAD_SCENE_NUMBER), c.counterAfter);
  }
}

TEST(LevelAdvance, EmptyLevelTableUsesTheFallbackAndStaysAtZero) {
  RoundRun r;
  r.rt.open(kTug.scene);
  r.manager().LevelTime.clear();
  r.rt.frame();
  EXPECT_EQ(r.text("ClockText"), "01:00");
  r.call(kTug, "SKIP_LEVEL_BTN");
  EXPECT_EQ(r.pref(kTug.levelKey), 0);
}

}  // namespace
}  // namespace ft::test
