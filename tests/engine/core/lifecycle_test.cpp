// Pins the order of lifecycle callbacks that behaviours rely on.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture_scenes.h"
#include "recorder.h"

namespace ft::test {
namespace {

// Each test steps a World and reads two kinds of evidence: the journal that behaviours write to,
// and the counters they keep. The journal is one static list for the whole process, so SetUp
// empties it before each test, while the world is new each time. Start, the updates and
// destruction wait for a step, which is why checks stand on both sides of the frames a test runs.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    registerRecorder();
    world.logHub().setEcho(false);
  }
  World world;
};

// A missing entry gives the journal's size. Equality with the size therefore means "never
// written", and a less-than check also proves that its left-hand entry is there.
size_t indexOf(const std::string& s) {
  auto& j = journal();
  return static_cast<size_t>(std::find(j.begin(), j.end(), s) - j.begin());
}

TEST_F(Lifecycle, SceneLoadWakesEveryObjectBeforeAnyStart) {
  LambdaScenes scenes;
  scenes.add("A", [](World& w) {
    for (const char* n : {"a", "b", "c"}) {
      auto* r = w.createObject(n).addComponent<Recorder>();
      // The label is set after addComponent returns, yet the journal is expected to say a.Awake:
      // during a scene load, waking has to wait until the builder has filled in the component.
      r->label = n;
    }
  });
  world.setSceneSource(&scenes);
  world.loadSceneNow("A");
  // All Awake/OnEnable at load, nothing started yet.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                                 "c.Awake", "c.OnEnable"}));
  world.step(1.0f / 60);
  for (const char* n : {"a", "b", "c"})
    EXPECT_LT(indexOf("c.OnEnable"), indexOf(std::string(n) + ".Start"));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
  auto* r = world.createObject("x").addComponent<Recorder>();
  r->logUpdates = true;
  frames(world, 3);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.Update", "r.Update"}));
}

TEST_F(Lifecycle, InactiveObjectStartsWhenFirstActivated) {
  GameObject& o = world.createObject("x");
  o.setActive(false);
  auto* r = o.addComponent<Recorder>();
  frames(world, 2);
  EXPECT_EQ(r->updates, 0);
  // Two frames have passed without a Start; the first frame after activation must bring both Start
  // and one Update.
  EXPECT_EQ(indexOf("r.Start"), journal().size());
  o.setActive(true);
  frames(world, 1);
  EXPECT_EQ(r->updates, 1);
  EXPECT_LT(indexOf("r.OnEnable"), indexOf("r.Start"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
  GameObject& parent = world.createObject("p");
  GameObject& child = world.createObject("c", &parent.transform());
  auto* r = child.addComponent<Recorder>();
  r->label = "c";
  frames(world, 1);
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child keeps its own flag while the parent is off, so switching the parent back on is
  // enough to bring the child back.
  EXPECT_TRUE(child.activeSelf());
  frames(world, 2);
  // The one update is from before the parent was switched off; the two frames since added none.
  EXPECT_EQ(r->updates, 1);
  parent.setActive(true);
  frames(world, 1);
  EXPECT_EQ(r->updates, 2);
  // Counts by ending and not by whole entry, because the label changes after the component is
  // added and an early entry may carry the default one.
  auto count = [](const std::string& suffix) {
    return std::count_if(journal().begin(), journal().end(), [&](const std::string& s) {
      return s.size() >= suffix.size() &&
             s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
  };
  // One from creation and one from the parent's return.
  EXPECT_EQ(count(".OnEnable"), 2);
  EXPECT_EQ(count(".OnDisable"), 1);
}

TEST_F(Lifecycle, DestroyHappensAtFrameEndAndEmptiesRefs) {
  GameObject& o = world.createObject("x");
  auto* r = o.addComponent<Recorder>();
  Ref<GameObject> ro = &o;
  Ref<Recorder> rr = r;
  world.destroy(o);
  EXPECT_TRUE(ro);  // still there until the frame ends
  frames(world, 1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rr);
  EXPECT_EQ(world.find("x"), nullptr);
  EXPECT_LT(indexOf("r.OnDisable"), indexOf("r.OnDestroy"));
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
  GameObject& o = world.createObject("x");
  Ref<GameObject> ref = &o;
  world.destroy(o, 0.5f);
  // These 29 frames stop just short of the 0.5 s, the 100 at time scale zero add nothing, and two
  // more bring the total to 0.517 s.
  frames(world, 29);  // 0.483 s
  EXPECT_TRUE(ref);
  world.setTimeScale(0);
  frames(world, 100);
  EXPECT_TRUE(ref);
  world.setTimeScale(1);
  frames(world, 2);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
  GameObject& p = world.createObject("p");
  GameObject& c = world.createObject("c", &p.transform());
  Ref<GameObject> rc = &c;
  world.destroy(p);
  frames(world, 1);
  EXPECT_FALSE(rc);
}

TEST_F(Lifecycle, NoFixedStepAtTimeScaleZeroAndFiftyPerSecondOtherwise) {
  auto* r = world.createObject("x").addComponent<Recorder>();
  frames(world, 60);
  // One second at the default step of 0.02 s makes 50 steps; the tolerance allows for a remainder
  // at the end of the run.
  EXPECT_NEAR(r->fixedUpdates, 50, 1);
  world.setTimeScale(0);
  int before = r->fixedUpdates;
  frames(world, 60);
  EXPECT_EQ(r->fixedUpdates, before);
  EXPECT_EQ(r->updates, 120);  // frames still run
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdate) {
  auto* r = world.createObject("x").addComponent<Recorder>();
  frames(world, 1);
  // Only the behaviour is switched off; its object stays active.
  r->setEnabled(false);
  frames(world, 3);
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.OnDisable"), 1);
}

// A step walks only the behaviours whose type has the callback: wherever the override is
// declared (in a base between the type and Behaviour, or privately), it must still run,
// in creation order among the others.
class InheritsItsUpdates : public Recorder {};
// Has neither update callback, so the walk should have no reason to visit it, yet its Start must
// still run.
class StartOnly : public Behaviour {
 public:
  void Start() override { journal().push_back("s.Start"); }
};
class PrivateUpdates : public Behaviour {
 public:
  int updates = 0, fixedUpdates = 0;

 private:
  // Being private does not stop a virtual call made through Behaviour; what is tested is that the
  // override is noticed at all.
  void Update() override {
    ++updates;
    journal().push_back("p.Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
};

TEST_F(Lifecycle, UpdatesReachEveryTypeThatHasThemWhereverTheyAreDeclared) {
  static_assert(!Behaviour::hasOwnUpdate<StartOnly>() &&
                !Behaviour::hasOwnFixedUpdate<StartOnly>());
  // The copy further down is made through the registry, so the derived type needs an entry of its
  // own, with the label taken from its base.
  TypeRegistry::global()
      .add<InheritsItsUpdates>("InheritsItsUpdates")
      .field("label", &Recorder::label);
  auto* a = world.createObject("a").addComponent<Recorder>();
  world.createObject("s").addComponent<StartOnly>();
  GameObject& original = world.createObject("i");
  auto* inherited = original.addComponent<InheritsItsUpdates>();
  inherited->label = "i";
  auto* p = world.createObject("p").addComponent<PrivateUpdates>();
  // A copy made through the type registry, as a scene or a spawn makes it.
  auto* copy = world.instantiate(original).getComponent<InheritsItsUpdates>();
  ASSERT_NE(copy, nullptr);
  // Tells the copy's entries apart from those of the original.
  copy->label = "c";
  const std::vector<Recorder*> recorders{a, inherited, copy};
  for (Recorder* r : recorders) r->logUpdates = true;
  frames(world, 1);
  std::vector<std::string> updates;
  for (const std::string& e : journal())
    if (e.ends_with(".Update")) updates.push_back(e);
  // The copy comes last although its type was met earlier: the order is that of creation, not
  // grouped by type.
  EXPECT_EQ(updates, (std::vector<std::string>{"r.Update", "i.Update", "p.Update", "c.Update"}));
  EXPECT_LT(indexOf("s.Start"), journal().size());
  frames(world, 59);
  for (Recorder* r : recorders) EXPECT_NEAR(r->fixedUpdates, 50, 1);
  EXPECT_NEAR(p->fixedUpdates, 50, 1);
  EXPECT_EQ(p->updates, 60);
}

}  // namespace
}  // namespace ft::test
