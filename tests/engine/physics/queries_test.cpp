// Ray casts and pointer presses on colliders.
#include <optional>

#include "physics_fixture.h"
#include "view/view.h"

namespace ft::test {
namespace {

// Boxes are placed by their centre, so the unit box at z = 5 has its near face at 4.5, the
// distance expected from the origin. No step runs in this test: every cast has to see colliders
// that were only just created or moved by code.
TEST_F(PhysicsTest, RaycastHitsTheNearestCollider) {
  box("Far", {0, 0, 10}, Vec3::one());
  box("Near", {0, 0, 5}, Vec3::one());
  // A trigger nearer to the origin than both solid boxes. The default cast has to pass through it,
  // and the cast with the third argument set has to stop at it.
  box("Volume", {0, 0, 2}, Vec3::one(), true);
  GameObject& cart = world.createObject("Cart");
  cart.transform().setPosition({3, 0, 5});
  cart.addComponent<Rigidbody>()->setKinematic(true);
  GameObject& side = box("Side", {3, 0, 4}, Vec3::one());
  // The ray at x = 3 finds Side only if parenting keeps its world position; read as local to the
  // cart, (3, 0, 4) would put it at x = 6.
  side.transform().setParent(&cart.transform());

  auto hit = ps->raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
  EXPECT_EQ(hit->collider, world.find("Near")->getComponent<BoxCollider>());

  auto withTriggers = ps->raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->name(), "Volume");

  // A reach of 4 ends before Near's face at 4.5. The trigger at 1.5 is within reach but was not
  // asked for, so the result is empty.
  EXPECT_FALSE(ps->raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 4.0f)) << "out of reach";
  EXPECT_FALSE(ps->raycast(Ray{{0, 0, 0}, {0, 1, 0}}, 100));

  auto child = ps->raycast(Ray{{3, 0, 0}, {0, 0, 1}}, 100);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->object, &side) << "a compound reports the child collider";

  // The near face is now at 8 - 0.5 = 7.5, still in front of Far's 9.5. A cast against the old
  // pose would give 4.5.
  world.find("Near")->transform().setPosition({0, 0, 8});  // moved by code, no step yet
  hit = ps->raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

// The ground under blob shadows, as the view system asks for it: the first collider
// below that is not the caster's own, else the y = 0 plane.
TEST_F(PhysicsTest, GroundBelowSkipsTheCastersOwnCollidersAndFallsBackToTheZeroPlane) {
  // Centre 0.5 and height 1 put the table top at y = 1, the ground the first case expects.
  box("Table", {0, 0.5f, 0}, {2, 1, 2});
  GameObject& figure = world.createObject("Figure");
  figure.transform().setPosition({0, 3, 0});
  // The first case starts at this box's centre, inside a collider that spans y 2.5 to 3.5, so the
  // caster's own shape has to be left out.
  GameObject& body = box("Body", {0, 3, 0}, {0.5f, 1, 0.5f});  // the figure's own collider
  body.transform().setParent(&figure.transform());
  GameObject& loose = world.createObject("Loose");
  ViewSystem* views = world.system<ViewSystem>();
  ASSERT_NE(views, nullptr) << "installPhysics brings the view system for its query";
  struct Case {
    const char* what;
    GameObject* caster;
    Vec3 from;
    std::optional<float> ground;
  } cases[] = {
      {"through its own body onto the table", &body, {0, 3, 0}, 1.0f},
      {"beside the table: the zero plane", &loose, {3, 2, 0}, 0.0f},
      {"under the zero plane with nothing below", &loose, {3, -1, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<float> g = views->groundBelow(*c.caster, c.from);
    // Stops the test when only one side has a value, which also keeps the dereference of c.ground
    // below valid.
    ASSERT_EQ(g.has_value(), c.ground.has_value());
    if (g) {
      EXPECT_NEAR(*g, *c.ground, 1e-3f);
    }
  }
  // An answer is kept while its caster stays put (a few frames at most), and asked
  // again once it moves away.
  world.find("Table")->transform().setPosition({0, -5, 0});
  // The table top has dropped from 1 to -4.5. The first query repeats the caster and position of
  // the first case and gets the old answer; half a unit lower it is asked again. The new answer
  // lies under the zero plane, so a collider below wins over the plane. An empty answer becomes -9
  // and fails the comparison.
  EXPECT_NEAR(views->groundBelow(body, {0, 3, 0}).value_or(-9), 1.0f, 1e-3f) << "kept";
  EXPECT_NEAR(views->groundBelow(body, {0, 2.5f, 0}).value_or(-9), -4.5f, 1e-3f) << "moved";
}

// Marks every pointer press consumed, as the UI does for the widgets it covers.
struct Consumer : System {
  // Takes the UI's place in the system order, so the events are already marked when physics looks
  // at them.
  SystemOrder order() const override { return SystemOrder::Ui; }
  void input(std::vector<InputEvent>& ev) override {
    for (auto& e : ev) e.consumed = true;
  }
};
// Sees the events after physics.
struct Spy : System {
  std::vector<bool> consumed;
  void input(std::vector<InputEvent>& ev) override {
    for (auto& e : ev) consumed.push_back(e.consumed);
  }
};

// The camera keeps its default pose and the piece sits five units out on the z axis, so a press at
// (640, 360) meets it while one at (10, 10), near a corner, passes by.
void pointerScene(World& w) {
  GameObject& cam = w.createObject("Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  GameObject& piece = w.createObject("Piece");
  piece.transform().setPosition({0, 0, 5});
  piece.addComponent<MeshCollider>()->setShape("box");
  piece.addComponent<test::Recorder>();
}

TEST(PhysicsPointer, APressOnAColliderCallsOnPointerDownAndIsConsumed) {
  struct Case {
    const char* name;
    bool uiFirst;
    Vec2 pos;
    int expectedCalls;
    bool consumedAfter;
  } cases[] = {
      {"press on the piece", false, {640, 360}, 1, true},
      {"press on empty sky", false, {10, 10}, 0, false},
      {"press a widget already took", true, {640, 360}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since an added Consumer would otherwise stay on and swallow the
    // presses of later cases.
    World w;
    w.logHub().setEcho(false);
    if (c.uiFirst) w.addSystem<Consumer>();
    installPhysics(w);
    Spy& spy = w.addSystem<Spy>();
    pointerScene(w);
    // One frame passes without input; the press is queued for the next one, so the spy ends up
    // with exactly one entry.
    w.step(0.02f);
    InputEvent e;
    e.kind = InputEvent::Kind::PointerDown;
    e.pos = c.pos;
    w.queueInput(e);
    w.step(0.02f);
    auto* rec = w.find("Piece")->getComponent<test::Recorder>();
    EXPECT_EQ(rec->count("PointerDown"), c.expectedCalls);
    ASSERT_EQ(spy.consumed.size(), 1u);
    EXPECT_EQ(spy.consumed[0], c.consumedAfter);
  }
}

}  // namespace
}  // namespace ft::test
