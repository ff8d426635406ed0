// The good fixture scene: every field kind arrives, prefabs and overrides expand,
// references reach templates, and scene loads keep or drop what they should.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/world.h"
#include "data/scene_loader.h"
#include "test_types.h"

namespace ft {
namespace {

using testing_data::Probe;
using testing_data::Wired;

// Checks what the loader makes of real scene files once they are built into a world. SetUp
// registers the component types, makes SceneFiles the scene source and loads Good, so each test
// starts with that scene running. The tests find objects by name and compare them with what the
// file says, or go on to load another scene, instantiate a template or build the document into a
// second world.
const std::filesystem::path kAssets = std::filesystem::path(FT_TEST_DATA) / "assets";

class SceneLoader : public ::testing::Test {
 protected:
  // The order matters: the types must be known and the source set before Good can be loaded.
  void SetUp() override {
    testing_data::registerDataTestTypes(TypeRegistry::global());
    world.logHub().setEcho(false);
    world.setSceneSource(&files);
    world.loadSceneNow("Good");
  }
  // Uses findAny because it also returns inactive objects, such as lamp, which find skips.
  // Throwing on a wrong name fails that one test instead of dereferencing null.
  GameObject& obj(std::string_view name) {
    GameObject* o = world.findAny(name);
    if (!o) throw std::runtime_error("no object " + std::string(name));
    return *o;
  }
  // Dereferences without a check, so the named object must have a Probe.
  Probe& probe(std::string_view name) { return *obj(name).getComponent<Probe>(); }

  World world;
  SceneFiles files{kAssets};
};

// For values that pass through quaternions or matrices and pick up rounding. Each axis is checked
// separately so that a failure shows which one is off.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneLoader, EveryFieldKindArrives) {
  Probe& p = probe("Manager");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, -7);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.label, "hello");
  EXPECT_EQ(p.v2, (Vec2{1, 2}));
  EXPECT_EQ(p.v3, (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(p.tint.r, 1);
  EXPECT_FLOAT_EQ(p.tint.g, 0);
  // 128/255 is about 0.50196, so this tolerance still tells it apart from 0.5.
  EXPECT_NEAR(p.tint.a, 128.0f / 255, 1e-6f);
  expectNear(p.turn.eulerAngles(), {0, 90, 0});
  EXPECT_EQ(p.target.get(), &obj("Floor"));
  EXPECT_EQ(p.peer.get(), obj("Floor").getComponent<Probe>()) << "object ref on a Ref<Probe> field";
  EXPECT_EQ(p.anchor.get(), &obj("lamp").transform());
  EXPECT_EQ(p.ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.floats, (std::vector<float>{0.5f, 1}));
  EXPECT_EQ(p.words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p.points, (std::vector<Vec3>{{0, 0, 1}, {0, 1, 0}}));
  ASSERT_EQ(p.colors.size(), 2u);
  EXPECT_EQ(p.colors[0], (Color{1, 0, 0, 1})) << "alpha defaults to 1";
  EXPECT_EQ(p.colors[1], (Color{0, 1, 0, 0.5f}));
  ASSERT_EQ(p.objs.size(), 3u);
  EXPECT_EQ(p.objs[0].get(), &obj("Floor"));
  // A null entry keeps its place in the array, so the size stays 3 and Body remains at index 2.
  EXPECT_FALSE(p.objs[1]);
  EXPECT_EQ(p.objs[2].get(), &obj("Body"));
  ASSERT_EQ(p.peers.size(), 2u);
  EXPECT_EQ(p.peers[0].get(), obj("Floor").getComponent<Probe>());
  // A component may refer to itself.
  EXPECT_EQ(p.peers[1].get(), &p);

  Wired* w = obj("Manager").getComponent<Wired>();
  ASSERT_NE(w, nullptr);
  // A disabled component is still built and has its references filled in.
  EXPECT_FALSE(w->enabled());
  EXPECT_EQ(w->needed.get(), &obj("Floor"));
  EXPECT_EQ(w->probe.get(), &p);
  EXPECT_FLOAT_EQ(w->gain, 3);
}

TEST_F(SceneLoader, ObjectKeysAndHierarchy) {
  GameObject& m = obj("Manager");
  EXPECT_EQ(m.tag(), "GameController");
  EXPECT_EQ(obj("Floor").tag(), "Untagged");
  Transform& floor = obj("Floor").transform();
  expectNear(floor.localPosition(), {0, -1, 0});
  expectNear(floor.localEulerAngles(), {0, 180, 0});
  expectNear(floor.localScale(), {10, 1, 10});
  GameObject& lamp = obj("lamp");  // name defaults to the id
  EXPECT_EQ(lamp.transform().parent(), &floor);
  EXPECT_FALSE(lamp.activeSelf());
  EXPECT_FALSE(lamp.activeInHierarchy());
  expectNear(lamp.transform().localPosition(), {0, 2, 0});
  // Inactive objects are hidden from find, although obj found this one just above.
  EXPECT_EQ(world.find("lamp"), nullptr);
  EXPECT_TRUE(m.persistent());
  EXPECT_FALSE(obj("Floor").persistent());
}

TEST_F(SceneLoader, FieldsAndReferencesAreSetBeforeAwake) {
  EXPECT_TRUE(probe("Manager").awoke);
  // By now target is set in any case, so looking at it would not show when that happened; the
  // probe's own flag does.
  EXPECT_TRUE(probe("Manager").targetSetAtAwake);
}

TEST_F(SceneLoader, PrefabInstancesWithOverrides) {
  GameObject& row = obj("row1");  // an instance is named by its id unless it says otherwise
  EXPECT_EQ(row.tag(), "Platform");
  expectNear(row.transform().position(), {0, 0, 5});
  Probe& rootProbe = *row.getComponent<Probe>();
  EXPECT_EQ(rootProbe.label, "sturdy");
  ASSERT_EQ(row.transform().childCount(), 1u);
  GameObject& shard = row.transform().child(0)->gameObject();
  EXPECT_EQ(shard.name(), "Shard");
  // The row stands at z 5 and the shard half a unit above it, so the child follows the position
  // given to the instance.
  expectNear(shard.transform().position(), {0, 0.5f, 5});
  Probe& shardProbe = *shard.getComponent<Probe>();
  EXPECT_EQ(shardProbe.count, 3);
  EXPECT_FALSE(shardProbe.enabled());
  EXPECT_EQ(shardProbe.target.get(), &row) << "a prefab's own references point into the copy";
  EXPECT_EQ(rootProbe.peer.get(), &shardProbe);
  EXPECT_FALSE(shard.isTemplate());

  GameObject& runner = obj("Runner");
  EXPECT_EQ(runner.tag(), "Bot");
  EXPECT_EQ(runner.getComponent<Probe>()->label, "runner");
  Transform* body = runner.transform().find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->gameObject().getComponent<Probe>()->target.get(), &obj("Floor"))
      << "the override replaces the prefab's reference";
  // Replacing Body's target leaves the prefab's other reference alone: the root's peer still
  // points to Body's Probe within this copy.
  EXPECT_EQ(runner.getComponent<Probe>()->peer.get(), body->gameObject().getComponent<Probe>());
  Wired* extra = runner.getComponent<Wired>();
  ASSERT_NE(extra, nullptr) << "an instance may add components to its root";
  EXPECT_EQ(extra->needed.get(), &body->gameObject());
  EXPECT_EQ(obj("Hat").transform().parent(), body) << "a scene object parented into an instance";
}

TEST_F(SceneLoader, DocumentListsSceneObjectsNotTemplates) {
  auto doc = files.prepareFile(kAssets / "scenes/Good.json");
  EXPECT_EQ(doc->sceneName(), "Good");
  // The children of an instance come directly after its root: Shard after row1, Body after Runner.
  EXPECT_EQ(doc->objectNames(), (std::vector<std::string>{"Manager", "Floor", "lamp", "row1",
                                                          "Shard", "Runner", "Body", "Hat"}));
  EXPECT_EQ(doc->componentTypesOf("Manager"), (std::vector<std::string>{"Probe", "Wired"}));
  EXPECT_EQ(doc->componentTypesOf("Runner"), (std::vector<std::string>{"Probe", "Wired"}));
  // Panel is a prefab, so the document does not list it as a scene object and has no types to give
  // for it.
  EXPECT_TRUE(doc->componentTypesOf("Panel").empty());
}

TEST_F(SceneLoader, ReferenceToPrefabInstantiatesWithInternalReferencesRemapped) {
  GameObject* tpl = probe("Manager").spawn.get();
  ASSERT_NE(tpl, nullptr);
  EXPECT_TRUE(tpl->isTemplate());
  EXPECT_EQ(tpl->name(), "Panel");
  EXPECT_FALSE(tpl->getComponent<Probe>()->awoke) << "templates never wake";
  // Counted before the copy is made; Panel has one child, so instantiating it adds two objects.
  size_t before = world.objectCount();

  GameObject& copy = world.instantiate(*tpl, Vec3{3, 0, 0}, Quat::identity());
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(world.objectCount(), before + 2);
  Probe& root = *copy.getComponent<Probe>();
  EXPECT_EQ(root.label, "glass");
  // Holds without a step, so the copy wakes during instantiate itself.
  EXPECT_TRUE(root.awoke);
  ASSERT_EQ(copy.transform().childCount(), 1u);
  GameObject& shard = copy.transform().child(0)->gameObject();
  // Both directions are checked, root to shard and shard to root, since a reference left unmapped
  // would still point into the template.
  EXPECT_EQ(root.peer.get(), shard.getComponent<Probe>());
  EXPECT_EQ(shard.getComponent<Probe>()->target.get(), &copy);
  expectNear(shard.transform().position(), {3, 0.5f, 0});
  // The template itself is untouched.
  EXPECT_EQ(tpl->getComponent<Probe>()->peer->gameObject().transform().parent(), &tpl->transform());
}

TEST_F(SceneLoader, RefusedLoadLeavesTheRunningSceneUntouched) {
  // A copy of the pointer list. Comparing it later shows that the same objects are still there in
  // the same order, which a comparison of names could not tell from a rebuilt scene.
  std::vector<GameObject*> before = world.objects();
  EXPECT_THROW(world.loadSceneNow("Broken"), SceneLoadError);
  EXPECT_EQ(world.sceneName(), "Good");
  EXPECT_EQ(world.objects(), before);
  EXPECT_TRUE(probe("Manager").target) << "references of the running scene still hold";
  try {
    // The throw was already asserted above; this second attempt is there to read the error's
    // contents.
    world.loadSceneNow("Broken");
  } catch (const SceneLoadError& e) {
    EXPECT_EQ(e.error().code, LoadErrorCode::DanglingReference);
    EXPECT_EQ(e.error().file, "scenes/Broken.json");
    EXPECT_EQ(e.error().objectId, "b");
    EXPECT_EQ(e.error().field, "target");
  }
  EXPECT_THROW(world.loadSceneNow("Missing"), SceneLoadError);
  EXPECT_EQ(world.objects(), before);
}

TEST_F(SceneLoader, PersistentObjectSurvivesTheNextLoad) {
  // This pointer stays valid across the load because Manager is persistent. Comparing addresses
  // below shows that the object was kept and not built anew.
  Probe* kept = &probe("Manager");
  world.loadSceneNow("Other");
  EXPECT_EQ(world.sceneName(), "Other");
  EXPECT_EQ(world.findAny("Manager"), &kept->gameObject());
  EXPECT_EQ(world.findAny("Floor"), nullptr);
  EXPECT_NE(world.findAny("OtherThing"), nullptr);
  EXPECT_FALSE(kept->spawn) << "the old scene's templates went with it";
}

TEST_F(SceneLoader, BuildListComesFromBuildJson) {
  // Broken is listed although it cannot be loaded, so reading the list does not check the scenes
  // in it.
  EXPECT_EQ(files.buildList(), (std::vector<std::string>{"Good", "Other", "Broken"}));
  // A folder that does not exist gives an empty list and no exception.
  EXPECT_TRUE(SceneFiles(kAssets / "nowhere").buildList().empty());
  EXPECT_TRUE(world.loadScene(1));
  // The request by index is carried out at the end of this frame; index 1 is Other.
  world.step(1.0f / 60);
  EXPECT_EQ(world.sceneName(), "Other");
}

TEST_F(SceneLoader, ADocumentBuildsIntoAnyWorld) {
  auto doc = files.prepareFile(kAssets / "scenes/Good.json");
  World other;
  other.logHub().setEcho(false);
  doc->build(other);
  doc->build(other);  // twice: ids are the file's, objects are the world's
  // One build makes a single Platform object, row1, so two builds give two.
  EXPECT_EQ(other.findAllWithTag("Platform").size(), 2u);
  // Makes the fixture's world current again before the second one goes out of scope.
  world.makeCurrent();
}

}  // namespace
}  // namespace ft
