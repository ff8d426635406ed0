// A transform's version (and the process-wide change count) moves on with every pose
// change, and holds when a pose is written again as it stands: mirrors of transforms
// (physics bodies, draw lists) skip those that hold.
#include <gtest/gtest.h>

#include <functional>

#include "core/world.h"

namespace ft::test {
namespace {

// Writes one pose component at a time and checks whether the version and the change count react.
// Each case starts from a fresh parent and child with the same known pose, records both counters,
// runs its write and compares them with the flag in the table. Writes that change nothing must
// also leave the world position exactly as it was.
TEST(TransformVersion, MovesOnWithEachChangeAndHoldsForTheSamePose) {
  struct Case {
    const char* name;
    std::function<void(Transform&)> write;
    bool changes;
  };
  const Case cases[] = {
      {"same position",
       [](Transform& t) {
         t.setLocalPosition({1, 2, 3});
       },
       false},
      {"same world position", [](Transform& t) { t.setPosition(t.position()); }, false},
      {"same rotation",
       [](Transform& t) {
         t.setLocalRotation(Quat::euler({0, 30, 0}));
       },
       false},
      {"same scale",
       [](Transform& t) {
         t.setLocalScale({2, 2, 2});
       },
       false},
      {"new position",
       [](Transform& t) {
         // A step of 0.001 on one axis already counts as a change.
         t.setLocalPosition({1, 2, 3.001f});
       },
       true},
      {"new rotation",
       [](Transform& t) {
         t.setLocalRotation(Quat::euler({0, 31, 0}));
       },
       true},
      {"new scale",
       [](Transform& t) {
         t.setLocalScale({2, 2, 2.5f});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.logHub().setEcho(false);
    Transform& parent = w.createObject("parent").transform();
    Transform& t = w.createObject("child", &parent).transform();
    t.setLocalPosition({1, 2, 3});
    t.setLocalRotation(Quat::euler({0, 30, 0}));
    t.setLocalScale({2, 2, 2});
    const Vec3 before = t.position();  // and its matrix clean
    const uint32_t version = t.version();
    // The count is shared by the whole process, so it is compared with this reading and not with a
    // fixed number.
    const uint64_t changes = Transform::changeCount();
    c.write(t);
    // Tests for a difference and not for its size, so a write may move the counter by more than
    // one.
    EXPECT_EQ(t.version() != version, c.changes);
    EXPECT_EQ(Transform::changeCount() != changes, c.changes);
    if (!c.changes) {
      EXPECT_EQ(t.position(), before);
    }
  }
}

TEST(TransformVersion, AParentsChangeMovesItsChildrenOn) {
  World w;
  w.logHub().setEcho(false);
  Transform& parent = w.createObject("parent").transform();
  Transform& t = w.createObject("child", &parent).transform();
  (void)t.worldMatrix();
  const uint32_t v = t.version();
  // Writing the parent's own position back must not disturb the child; the next write really moves
  // the parent.
  parent.setLocalPosition(parent.localPosition());
  EXPECT_EQ(t.version(), v);
  parent.setLocalPosition({0, 1, 0});
  EXPECT_NE(t.version(), v);
}

}  // namespace
}  // namespace ft::test
