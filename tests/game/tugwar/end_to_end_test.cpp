// The shipped tug-of-war scene end to end: the loading screen opens it at its entry, the
// autoplayer wins and the level and the turn order advance; a player who never taps
// loses and the fail dialog follows; the keys reach every control a round needs; every
// button is wired to something that exists; a fixed seed and script give one run.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/loading_fill.h"
#include "tugwar/autoplay_tugwar.h"
#include "tugwar/tug_outcome_camera.h"
#include "tugwar_fixture.h"
#include "ui/button.h"
#include "ui/ui_system.h"

namespace ft::test {

namespace {

struct ShippedRun {
  Runtime rt{TugRun::options(3)};
  std::vector<std::string> outcomes;

  TugWar_GameManager* gm() { return TugWar_GameManager::instance.get(); }
  void autoplay(double mistakes = 0) {
    installTugWarAutoplay(
        rt.world(),
        {.print = [&](const std::string& l) { outcomes.push_back(l); }, .mistakes = mistakes});
  }
  bool pressDefault() { return rt.world().system<UiSystem>()->pressDefaultButton(); }
  bool shown(const std::string& name) { return rt.object(name)->activeInHierarchy(); }
  Slider& meter() { return *rt.get<Slider>("Tap_To_Move"); }
  std::vector<TugWarPeople*> team(const char* tag) {
    std::vector<TugWarPeople*> out;
    for (GameObject* o : rt.world().objects())
      if (auto* p = o->getComponent<TugWarPeople>(); p && o->compareTag(tag)) out.push_back(p);
    return out;
  }
};

}  // namespace

TEST(TugWarEndToEnd, FromTheLoadingSceneAutoplayWinsAndTheNextVisitOpensTheNextScene) {
  ShippedRun run;
  run.autoplay();
  run.rt.open("Loading");
  const std::vector<std::string> list = run.rt.get<Loading_Fill>("Loading")->All_Scene_name;
  const auto entry = std::find(list.begin(), list.end(), "TugWar");
  ASSERT_NE(entry, list.end());
  const int index = static_cast<int>(entry - list.begin());
  run.rt.world().prefs().setInt(keys::LOAD_SCENE_NUMBER, index);
  ASSERT_TRUE(run.rt.untilScene("TugWar", 5));
  ASSERT_TRUE(run.rt.until([&] { return !run.outcomes.empty(); }, 60));
  EXPECT_NE(run.outcomes[0].find("TugWar level 1 won"), std::string::npos) << run.outcomes[0];
  // A red member went first; the blade swept and the crowd went quiet.
  EXPECT_TRUE(run.gm()->IS_WIN);
  const auto bots = run.team("Bot");
  EXPECT_TRUE(std::any_of(bots.begin(), bots.end(), [](TugWarPeople* p) { return !p->inPlay(); }));
  EXPECT_TRUE(run.rt.get<Animation>("BladePivot")->isPlaying("Blade|swipe"));
  EXPECT_FALSE(run.rt.get<AudioSource>("CrowdSound")->isPlaying());
  ASSERT_TRUE(run.rt.untilScene("Loading", 10));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::TOW_LEVEL_NUMBER), 1);
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::LOAD_SCENE_NUMBER), index + 1);
  // The next entry, or the first after the last.
  const std::string next = list[static_cast<size_t>(index + 1) % list.size()];
  ASSERT_TRUE(run.rt.until([&] { return run.rt.world().sceneName() != "Loading"; }, 5));
  EXPECT_EQ(run.rt.world().sceneName(), next);
  if (static_cast<size_t>(index + 1) == list.size()) {
    EXPECT_EQ(run.rt.world().prefs().getInt(keys::LOAD_SCENE_NUMBER), 0);
  }
}

TEST(TugWarEndToEnd, NotTappingLosesToTheGapAndTheFailDialogFollows) {
  ShippedRun run;
  run.rt.open("TugWar");
  run.rt.frame();
  run.rt.press("StartButton");
  run.rt.frame();
  ASSERT_TRUE(run.gm()->IS_GAME_RUNNING);
  ASSERT_TRUE(run.rt.until([&] { return !run.gm()->IS_GAME_RUNNING; }, 60));
  const double lost = run.rt.world().time().time;
  EXPECT_EQ(run.gm()->outcome(), RoundOutcome::Lost);
  EXPECT_GT(run.gm()->timeLeft(), 0) << "pulled in before the clock ran out";
  const auto players = run.team("Player");
  EXPECT_TRUE(
      std::any_of(players.begin(), players.end(), [](TugWarPeople* p) { return !p->inPlay(); }));
  EXPECT_TRUE(run.rt.get<Animation>("BladePivot")->isPlaying("Blade|swipe"));
  ASSERT_TRUE(run.rt.until([&] { return run.shown("FailDialog"); }, 4));
  EXPECT_NEAR(run.rt.world().time().time - lost, 3.0, 0.05);
  EXPECT_FALSE(run.shown("GameplayPanel"));
  // The rest of the green team is dragged into the gap, the red team stands still.
  EXPECT_TRUE(run.rt.until(
      [&] {
        return std::none_of(players.begin(), players.end(),
                            [](TugWarPeople* p) { return p->inPlay(); });
      },
      5));
  for (TugWarPeople* p : run.team("Bot"))
    EXPECT_FALSE(p->gameObject().getComponent<Animation>()->enabled()) << "frozen";
  // Retry reloads the same round at the same level.
  EXPECT_TRUE(run.pressDefault());
  ASSERT_TRUE(run.rt.untilScene("Loading", 1));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::TOW_LEVEL_NUMBER), 0);
}

// Space, Enter and a gamepad's A press the default button in the desktop player: the
// quit dialog's "no", the start control, then the tap button, then the dialog's way on;
// Escape is the back key.
TEST(TugWarEndToEnd, TheDefaultButtonStartsTapsAndPressesOn) {
  ShippedRun run;
  run.rt.open("TugWar");
  run.rt.frame();
  // Escape on the home screen asks to quit; the default answer stays.
  run.rt.key(Key::Back);
  run.rt.frame();
  ASSERT_TRUE(run.shown("ExitDialog"));
  ASSERT_TRUE(run.pressDefault());
  EXPECT_FALSE(run.shown("ExitDialog"));
  ASSERT_TRUE(run.pressDefault());
  run.rt.frame();
  ASSERT_TRUE(run.gm()->IS_GAME_RUNNING);
  const float m = run.meter().value();
  ASSERT_TRUE(run.pressDefault());
  EXPECT_FLOAT_EQ(run.meter().value(), m + 5);
  run.rt.press("TapButton");  // a click or a touch on it
  run.rt.frame();
  EXPECT_FLOAT_EQ(run.meter().value(), m + 10);
  run.gm()->LVL_Complete();
  ASSERT_TRUE(run.rt.until([&] { return run.shown("CompleteDialog"); }, 4));
  EXPECT_EQ(run.rt.world().system<UiSystem>()->defaultButton()->gameObject().name(), "NextButton");
}

TEST(TugWarEndToEnd, AutoplayWinsMostLevelsAndWithMistakesLosesToo) {
  ShippedRun run;
  run.autoplay();
  int wins = 0;
  for (int level = 0; level < 10; ++level) {
    run.outcomes.clear();
    run.rt.world().prefs().setInt(keys::TOW_LEVEL_NUMBER, level);
    run.rt.open("TugWar");
    ASSERT_TRUE(run.rt.until([&] { return !run.outcomes.empty(); }, 60)) << "level " << level;
    wins += run.outcomes[0].find(" won ") != std::string::npos;
  }
  EXPECT_GE(wins, 8);

  ShippedRun careless;
  careless.autoplay(1);
  careless.rt.open("TugWar");
  ASSERT_TRUE(careless.rt.until([&] { return !careless.outcomes.empty(); }, 60));
  EXPECT_NE(careless.outcomes[0].find("TugWar level 1 lost"), std::string::npos)
      << careless.outcomes[0];
}

}  // namespace ft::test

namespace ft::test {

TEST(TugWarScene, EveryButtonActionResolves) {
  ShippedRun run;
  run.rt.open("TugWar");
  size_t buttons = 0;
  for (GameObject* o : run.rt.world().objects())
    for (Button* b : o->getComponents<Button>()) {
      ++buttons;
      EXPECT_TRUE(b->actionProblems().empty()) << o->name() << ": " << b->actionProblems()[0];
    }
  EXPECT_GT(buttons, 0u);
}

// The camera stays side on while the teams pull, and once the round is decided, won or
// lost, it rises and leans over the gap, settling on its outcome pose.
TEST(TugWarScene, TheCameraLeansOverTheGapOnceTheRoundIsDecided) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    ShippedRun run;
    run.rt.open("TugWar");
    run.rt.frame();
    Transform& cam = run.rt.object("Main Camera")->transform();
    const Vec3 side = cam.position();
    const Vec3 sideAngles = cam.eulerAngles();
    ASSERT_TRUE(run.rt.call("Manager", "TugWar_GameManager", "BT_TAP_TO_Start"));
    run.rt.seconds(1);
    EXPECT_NEAR((cam.position() - side).length(), 0, 1e-5f);
    ASSERT_TRUE(run.rt.call("Manager", "TugWar_GameManager", won ? "LVL_Complete" : "GameOver"));
    run.rt.seconds(0.3);
    const float early = (cam.position() - side).length();
    EXPECT_GT(early, 0.2f);
    run.rt.seconds(4);
    auto* lean = run.rt.get<Tug_Outcome_Camera>("Main Camera");
    ASSERT_NE(lean, nullptr);
    EXPECT_NEAR((cam.localPosition() - lean->Outcome_Position).length(), 0, 0.02f);
    EXPECT_GT(cam.position().y, side.y + 2);            // higher
    EXPECT_GT(cam.eulerAngles().x, sideAngles.x + 10);  // looking further down
  }
}

// The rope creaks each time the bar turns green while the round runs: at the start (the
// meter starts in the zone), and again when the meter is brought back into the zone
// after slipping out; not while it stays green, and not once the round is over.
TEST(TugWarScene, TheRopeCreaksEachTimeTheBarTurnsGreen) {
  ShippedRun run;
  run.rt.open("TugWar");
  run.rt.frame();
  auto* creak = run.rt.get<AudioSource>("CreakSound");
  ASSERT_NE(creak, nullptr);
  auto* bar = run.rt.get<Image>("MeterFill");
  Slider& target = *run.rt.get<Slider>("Green_Target");
  ASSERT_TRUE(run.rt.call("Manager", "TugWar_GameManager", "BT_TAP_TO_Start"));
  run.rt.frames(2);
  EXPECT_EQ(creak->playCount(), 1u);
  // No taps: the meter sinks out of the zone and the bar turns red.
  ASSERT_TRUE(run.rt.until([&] { return bar->sprite == "bar_red"; }, 3));
  EXPECT_EQ(creak->playCount(), 1u);
  run.meter().setValue(target.value());
  ASSERT_TRUE(run.rt.until([&] { return bar->sprite == "bar_green"; }, 0.5));
  run.rt.frame();
  EXPECT_EQ(creak->playCount(), 2u);
  ASSERT_TRUE(run.rt.call("Manager", "TugWar_GameManager", "GameOver"));
  run.rt.seconds(1);
  EXPECT_EQ(creak->playCount(), 2u);
}

// Positions and rotations of every active object, and the round's state, folded into
// one number.
uint64_t tugStateHash(Runtime& rt) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (GameObject* o : rt.world().objects()) {
    if (!o->activeInHierarchy()) continue;
    const Vec3 p = o->transform().position();
    const Quat q = o->transform().rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
  }
  const TugWar_GameManager& gm = *TugWar_GameManager::instance.get();
  const Tap_Slider_Logic& l = *rt.world().findObjectOfType<Tap_Slider_Logic>();
  const int ints[] = {gm.IS_GAME_RUNNING, gm.IS_WIN,        gm.IS_LOOSE, l.Max_UP,
                      l.Max_Down,         l.Temp_MoveSpeed, l.target_UP};
  mix(ints, sizeof ints);
  const float floats[] = {gm.timeLeft(), rt.get<Slider>("Tap_To_Move")->value(),
                          rt.get<Slider>("Green_Target")->value()};
  mix(floats, sizeof floats);
  return h;
}

TEST(TugWarDeterminism, AFixedSeedAndScriptGiveTheRecordedRun) {
  auto runOnce = [] {
    Runtime rt(TugRun::options(42));
    rt.world().prefs().setInt(keys::TOW_LEVEL_NUMBER, 4);  // speeds drawn at every turn
    rt.open("TugWar");
    for (int f = 0; f < 900; ++f) {
      if (f == 20) rt.press("StartButton");
      // A steady thumb, then a burst past the zone, then nothing.
      if ((f > 40 && f < 300 && f % 9 == 0) || (f > 300 && f < 360 && f % 3 == 0))
        rt.press("TapButton");
      rt.frame();
    }
    return tugStateHash(rt);
  };
  const uint64_t a = runOnce();
  EXPECT_EQ(a, runOnce()) << "two runs differ";
  // Recorded with the shipped TugWar scene (its pit 60 m deep, the camera leaning over it
  // at the outcome, the rope's creak, the team's sign on the rope, the fans turning on
  // the back wall); update only on purpose, saying why.
  EXPECT_EQ(a, 12321936173999763497ull) << "hash " << a;
}

}  // namespace ft::test
