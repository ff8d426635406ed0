// Camera rays and screen points, which camera is the main one, and the view system's lists.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include "core/world.h"

#include "view/camera.h"
#include "view/mesh_renderer.h"
#include "view/view.h"

namespace ft {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct Pose {
  Vec3 position;
  Vec3 euler;
};
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{3, 5, -10}, {20, 0, 0}},     // looking down at the field
    {{-2, 1.5f, 4}, {0, 135, 0}},  // turned round
    {{7, 2, 1}, {-30, 290, 15}},   // looking up, rolled
};

TEST(Camera, RayThroughTheScreenCentreGoesAlongForward) {
  World w;
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}})
    for (const Pose& p : kPoses) {
      SCOPED_TRACE(::testing::Message()
                   << "screen " << screen.x << "x" << screen.y << " yaw " << p.euler.y);
      w.setScreenSize(screen);
      GameObject& o = w.createObject("Cam");
      auto* cam = o.addComponent<Camera>();
      o.transform().setPosition(p.position);
      o.transform().setEulerAngles(p.euler);
      Ray r = cam->screenPointToRay({screen.x / 2, screen.y / 2});
      expectNear(r.origin, p.position, 1e-4f);
      expectNear(r.direction, o.transform().forward(), 1e-4f);
      // The top edge is up by half the vertical field of view.
      Ray top = cam->screenPointToRay({screen.x / 2, 0});
      EXPECT_GT(dot(top.direction, o.transform().up()), 0);
      float deg = std::acos(clamp(dot(top.direction, r.direction), -1, 1)) * kRad2Deg;
      EXPECT_NEAR(deg, cam->fieldOfView / 2, 0.01f);
      // The left edge is to the left.
      EXPECT_LT(dot(cam->screenPointToRay({0, screen.y / 2}).direction, o.transform().right()), 0);
    }
}

TEST(Camera, WorldToScreenPointInvertsTheRay) {
  World w;
  const Vec2 points[] = {{640, 360}, {0, 0}, {1280, 720}, {100, 600}, {1279, 1}, {900, 50}};
  for (const Pose& p : kPoses)
    for (float fov : {60.0f, 35.0f})
      for (Vec2 px : points)
        for (float along : {0.5f, 12.0f, 300.0f}) {
          SCOPED_TRACE(::testing::Message() << "px " << px.x << "," << px.y << " fov " << fov
                                            << " t " << along << " yaw " << p.euler.y);
          GameObject& o = w.createObject("Cam");
          auto* cam = o.addComponent<Camera>();
          cam->fieldOfView = fov;
          o.transform().setPosition(p.position);
          o.transform().setEulerAngles(p.euler);
          Ray r = cam->screenPointToRay(px);
          Vec3 s = cam->worldToScreenPoint(r.at(along));
          EXPECT_NEAR(s.x, px.x, 0.05f);
          EXPECT_NEAR(s.y, px.y, 0.05f);
          // z is the depth along the view axis.
          EXPECT_NEAR(s.z, along * dot(r.direction, o.transform().forward()), 1e-3f * along);
          w.destroy(o);
        }
}

TEST(Camera, PointBehindTheCameraHasNegativeDepth) {
  World w;
  GameObject& o = w.createObject("Cam");
  auto* cam = o.addComponent<Camera>();
  o.transform().setEulerAngles({0, 90, 0});
  EXPECT_LT(cam->worldToScreenPoint({-5, 0, 0}).z, 0);
  EXPECT_GT(cam->worldToScreenPoint({5, 0, 0}).z, 0);
}

// The same answers whether the view system lists the cameras (installed before or after
// they were made) or Camera::main() looks through the objects.
TEST(Camera, MainPrefersTheEnabledCameraTaggedMainCamera) {
  enum Setup { TaggedSecond, TaggedDisabled, TaggedInactive, TaggedDestroyed, TaggedOnly, None };
  enum Listing { NoSystem, SystemFirst, SystemAfter };
  struct Case {
    Setup setup;
    const char* expected;  // name of the object whose camera wins, or nullptr
  };
  for (Listing listing : {NoSystem, SystemFirst, SystemAfter})
    for (Case c :
         {Case{TaggedSecond, "Main"}, Case{TaggedDisabled, "Side"}, Case{TaggedInactive, "Side"},
          Case{TaggedDestroyed, "Side"}, Case{TaggedOnly, "Main"}, Case{None, nullptr}}) {
      SCOPED_TRACE(testing::Message() << "setup " << c.setup << ", listing " << listing);
      World w;
      if (listing == SystemFirst) installView(w);
      if (c.setup != TaggedOnly && c.setup != None) w.createObject("Side").addComponent<Camera>();
      if (c.setup != None) {
        GameObject& m = w.createObject("Main");
        m.setTag("MainCamera");
        auto* cam = m.addComponent<Camera>();
        if (c.setup == TaggedDisabled) cam->setEnabled(false);
        if (c.setup == TaggedInactive) m.setActive(false);
        if (c.setup == TaggedDestroyed) {
          w.destroy(m);
          w.step(0.02f);  // gone at the end of the frame
        }
      }
      if (listing == SystemAfter) installView(w);
      Camera* main = Camera::main();
      if (!c.expected) {
        EXPECT_EQ(main, nullptr);
      } else {
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->gameObject().name(), c.expected);
      }
    }
}

// A camera made with a scene and gone before the scene's objects woke never had an
// OnDestroy; it must still leave the list.
TEST(ViewSystem, ACameraGoneBeforeItWokeLeavesTheList) {
  World w;
  installView(w);
  w.beginConstruction();
  GameObject& o = w.createObject("Main");
  o.setTag("MainCamera");
  o.addComponent<Camera>();
  EXPECT_EQ(w.system<ViewSystem>()->cameras().size(), 1u);
  w.destroy(o);
  w.step(0.02f);
  w.endConstruction();
  EXPECT_EQ(w.system<ViewSystem>()->cameras().size(), 0u);
  EXPECT_EQ(Camera::main(), nullptr);
}

// What the renderer draws comes from the system's list: renderers enabled on active
// objects, leaving it on every way out and coming back when enabled again.
TEST(ViewSystem, ListsTheRenderersThatAreEnabledOnActiveObjects) {
  World w;
  installView(w);
  auto listed = [&](const MeshRenderer* mr) {
    const auto& list = w.system<ViewSystem>()->renderers();
    return std::find(list.begin(), list.end(), mr) != list.end();
  };
  GameObject& parent = w.createObject("Figure");
  GameObject& part = w.createObject("Part");
  part.transform().setParent(&parent.transform());
  auto* mr = part.addComponent<MeshRenderer>();
  EXPECT_TRUE(listed(mr));
  mr->setEnabled(false);
  EXPECT_FALSE(listed(mr));
  mr->setEnabled(true);
  EXPECT_TRUE(listed(mr));
  parent.setActive(false);
  EXPECT_FALSE(listed(mr)) << "an inactive parent hides it";
  parent.setActive(true);
  EXPECT_TRUE(listed(mr));
  // Made before the system: listed when it is installed, unless hidden then.
  World w2;
  auto* early = w2.createObject("Early").addComponent<MeshRenderer>();
  GameObject& off = w2.createObject("Off");
  auto* hidden = off.addComponent<MeshRenderer>();
  off.setActive(false);
  installView(w2);
  const auto& list2 = w2.system<ViewSystem>()->renderers();
  EXPECT_EQ(list2, std::vector<MeshRenderer*>{early});
  off.setActive(true);
  EXPECT_EQ(w2.system<ViewSystem>()->renderers(), (std::vector<MeshRenderer*>{early, hidden}));
  w.destroy(part);
  w.step(0.02f);
  EXPECT_EQ(w.system<ViewSystem>()->renderers().size(), 0u);
}

// Renderers come and go with every scene; a list that nothing reads (a headless run has
// no renderer) still gives their places back at the end of each frame.
TEST(ViewSystem, TheRendererListStaysFlatWhenNothingReadsIt) {
  World w;
  installView(w);
  size_t after10 = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 50; ++i) {
      GameObject& o = w.createObject("Piece");
      o.addComponent<MeshRenderer>();
      made.push_back(&o);
    }
    w.step(0.02f);
    for (GameObject* o : made) w.destroy(*o);
    w.step(0.02f);
    if (round == 10) after10 = w.system<ViewSystem>()->rendererPlaces();
  }
  EXPECT_LE(w.system<ViewSystem>()->rendererPlaces(), after10);
  EXPECT_EQ(w.system<ViewSystem>()->rendererPlaces(), 0u);
}

}  // namespace
}  // namespace ft
