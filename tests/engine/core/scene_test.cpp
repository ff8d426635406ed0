// Scene loads: end-of-frame timing, persistence, refusal of bad scenes.
#include <gtest/gtest.h>

#include "fixture_scenes.h"
#include "recorder.h"

namespace ft::test {
namespace {

// Loads scenes built by lambdas and checks what survives a load and at which point it happens. The
// fixture registers A and B as the world's scene source; the load tests bring A in at once with
// loadSceneNow, then request another scene and step the world so the request is carried out at
// frame end. Ticker's growing count shows that a routine still runs after the load, while Loader
// makes its request from inside its own Update.
class Ticker : public Behaviour {
 public:
  int ticks = 0;
  Routine tick() {
    for (;;) {
      co_await wait(0.1);
      ++ticks;
    }
  }
};

class Loader : public Behaviour {
 public:
  bool* ranAfterRequest = nullptr;  // outlives this behaviour, which the load destroys
  // Stays -1 until the request is made, so Update asks for the load once.
  int frame = -1;
  void Update() override {
    if (frame == -1) {
      frame = static_cast<int>(Time::frameCount());
      SceneManager::LoadScene("B");
      *ranAfterRequest = world().sceneName() == "A";  // still the old scene here
    }
  }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    world.logHub().setEcho(false);
    scenes.add("A", [](World& w) {
      w.createObject("a-thing");
      GameObject& keep = w.createObject("keeper");
      w.dontDestroyOnLoad(keep);
      // Made after keeper was marked and not marked itself, so its survival shows that persistence
      // reaches children.
      w.createObject("keeper-child", &keep.transform());
    });
    scenes.add("B", [](World& w) { w.createObject("b-thing"); });
    world.setSceneSource(&scenes);
  }
  World world;
  LambdaScenes scenes;
};

TEST_F(Scenes, PersistentObjectsAndTheirRoutinesSurviveWhileTheRestIsDestroyed) {
  world.loadSceneNow("A");
  GameObject* keeper = world.find("keeper");
  ASSERT_NE(keeper, nullptr);
  auto* t = keeper->addComponent<Ticker>();
  t->startRoutine(t->tick());
  // A Ref turns false when its object is destroyed; a plain pointer would dangle after the load.
  Ref<GameObject> old = world.find("a-thing");
  frames(world, 30);
  int before = t->ticks;
  world.loadScene("B");
  frames(world, 1);
  EXPECT_FALSE(old);
  EXPECT_NE(world.find("keeper"), nullptr);
  EXPECT_NE(world.find("keeper-child"), nullptr);
  EXPECT_NE(world.find("b-thing"), nullptr);
  frames(world, 30);
  EXPECT_GT(t->ticks, before);
  EXPECT_EQ(world.sceneName(), "B");
}

TEST_F(Scenes, ALoadRequestedMidFrameHappensAtFrameEnd) {
  world.loadSceneNow("A");
  GameObject& o = world.createObject("loader");
  bool ranAfterRequest = false;
  o.addComponent<Loader>()->ranAfterRequest = &ranAfterRequest;
  Ref<GameObject> a = world.find("a-thing");
  world.step(1.0f / 60);  // Start and the Update that requests the load
  EXPECT_TRUE(ranAfterRequest);
  EXPECT_FALSE(a);
  EXPECT_EQ(world.sceneName(), "B");
}

TEST_F(Scenes, AnUnknownSceneIsRefusedAndTheRunningSceneStays) {
  world.loadSceneNow("A");
  std::vector<std::string> lines;
  world.logHub().addSink([&](std::string_view l) { lines.emplace_back(l); });
  // The deferred request reports its refusal through the log, while loadSceneNow below throws.
  world.loadScene("Nope");
  frames(world, 1);
  EXPECT_EQ(world.sceneName(), "A");
  EXPECT_NE(world.find("a-thing"), nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Nope"), std::string::npos);
  EXPECT_THROW(world.loadSceneNow("Nope"), SceneError);
  EXPECT_NE(world.find("a-thing"), nullptr);
}

TEST_F(Scenes, LoadByBuildIndex) {
  world.loadSceneNow("A");
  EXPECT_EQ(world.sceneBuildIndex(), 0);
  EXPECT_TRUE(world.loadScene(1));
  frames(world, 1);
  EXPECT_EQ(world.sceneName(), "B");
  // With two scenes the indices are 0 and 1, so 7 is refused at the call, without a frame.
  EXPECT_FALSE(world.loadScene(7));
}

TEST_F(Scenes, QuitSetsTheFlag) {
  EXPECT_FALSE(world.quitRequested());
  Application::Quit();
  EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace ft::test
