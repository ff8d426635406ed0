// Random_Model and Texture_Change on small objects built in code.
#include <gtest/gtest.h>

#include <map>

#include "redlight/random_model.h"
#include "redlight/texture_change.h"
#include "redlight_fixture.h"
#include "view/mesh_renderer.h"

namespace ft::test {

namespace {

// An object with `n` model children and a Random_Model over them, woken once.
Random_Model& makeModels(World& w, int n) {
  // The list has to be filled before endConstruction, so that the component already has its models
  // when it first wakes.
  w.beginConstruction();
  GameObject& root = w.createObject("Looks");
  std::vector<Ref<GameObject>> models;
  for (int i = 0; i < n; ++i)
    models.emplace_back(&w.createObject("M" + std::to_string(i), &root.transform()));
  auto* rm = root.addComponent<Random_Model>();
  rm->All_Obj = models;
  w.endConstruction();
  return *rm;
}

// Returns the index of the single active model, or -2 when none or several are active, so a lower
// bound on the result also catches a wrong count. It reads activeSelf, so the root's own state
// doesn't matter.
int shownIndex(const Random_Model& rm) {
  int shown = -1, count = 0;
  for (size_t i = 0; i < rm.All_Obj.size(); ++i)
    if (rm.All_Obj[i]->activeSelf()) {
      shown = static_cast<int>(i);
      ++count;
    }
  return count == 1 ? shown : -2;
}

}  // namespace

TEST(RandomModel, NeverShowsTheFirstEntryAndDrawsAgainOnEachActivation) {
  struct Case {
    int models;
    int draws;
  };
  // With two models entry 1 must come up all 50 times. With five, each of the four allowed entries
  // is expected 500 times in 2000 draws, give or take 200.
  for (const Case& c : {Case{2, 50}, Case{5, 2000}}) {
    SCOPED_TRACE(c.models);
    RedLightRun run(17);
    Random_Model& rm = makeModels(run.rt.world(), c.models);
    std::map<int, int> seen;
    for (int i = 0; i < c.draws; ++i) {
      const int shown = shownIndex(rm);
      ASSERT_GE(shown, 1) << "exactly one model, never entry 0";
      EXPECT_EQ(shown, rm.shown());
      ++seen[shown];
      // Switching the root off and on is what triggers the next draw.
      rm.gameObject().SetActive(false);
      rm.gameObject().SetActive(true);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.models - 1));
    for (auto [index, n] : seen) EXPECT_NEAR(n, c.draws / (c.models - 1), c.draws / 10) << index;
  }
}

TEST(RandomModel, AnEmptyListIsSkippedAndASingleEntryIsShown) {
  RedLightRun run;
  // Nothing to compare here: waking with an empty list, at construction and again on reactivation,
  // just has to get through.
  Random_Model& none = makeModels(run.rt.world(), 0);
  none.gameObject().SetActive(false);
  none.gameObject().SetActive(true);
  Random_Model& one = makeModels(run.rt.world(), 1);
  EXPECT_EQ(shownIndex(one), 0) << "no index past the list";
}

TEST(TextureChange, PutsTheChosenMaterialIntoItsSlotOnly) {
  struct Case {
    int val;
    const char* expected;
  };
  // Values 0 to 2 pick from NEW_Matirial by index; anything outside, below or above, falls back to
  // entry 0, Green.
  const Case cases[] = {{1, "Blue"},   {2, "Red"},   {0, "Green"},
                        {-1, "Green"}, {3, "Green"}, {99, "Green"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.val);
    RedLightRun run;
    World& w = run.rt.world();
    GameObject& o = w.createObject("Shirt");
    auto* mr = o.addComponent<MeshRenderer>();
    // The slot starts with a name that is not in NEW_Matirial, so a call that left it alone would
    // fail even in the Green cases.
    mr->materials = {"Skin", "RunnerGreen", "Black"};
    auto* tc = o.addComponent<Texture_Change>();
    tc->NEW_Matirial = {"Green", "Blue", "Red"};
    tc->Matirial_POS = 1;
    tc->Set_Selected_Texture(c.val);
    EXPECT_EQ(mr->materials, (std::vector<std::string>{"Skin", c.expected, "Black"}));
    // The component's own list has to match the renderer's after the change.
    EXPECT_EQ(tc->mats, mr->materials);
  }
}

TEST(TextureChange, ASlotOutsideTheRendererChangesNothing) {
  RedLightRun run;
  GameObject& o = run.rt.world().createObject("Shirt");
  auto* mr = o.addComponent<MeshRenderer>();
  mr->materials = {"Skin"};
  auto* tc = o.addComponent<Texture_Change>();
  tc->NEW_Matirial = {"Blue"};
  // The renderer has only slot 0, so Blue must not appear anywhere and the list must not grow; the
  // refusal is logged once.
  tc->Matirial_POS = 4;
  tc->Set_Selected_Texture(0);
  EXPECT_EQ(mr->materials, std::vector<std::string>{"Skin"});
  EXPECT_EQ(run.rt.countLogged("Texture_Change: material slot 4 is outside the renderer's 1 slots"),
            1u);
}

}  // namespace ft::test
