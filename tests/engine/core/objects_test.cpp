// Transforms, lookup and template copies.
#include <gtest/gtest.h>

#include "fixture_scenes.h"

namespace ft::test {
namespace {

// Covers rotations and parenting, lookup by name and tag, copies of templates, and random ranges.
// Geometry is compared within a small tolerance, since rotations pass through quaternions and
// back. The copy tests link Linker components to objects inside and outside a template, then check
// which links moved to the copy; registerLinker has to run before them because instantiate copies
// the registered fields.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformMath, EulerAnglesRoundTripInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0},    {0, 90, 0},     {0, 180, 0},  {0, 270, 0},
                        {30, 45, 60}, {350, 10, 200}, {10, 359, 1}, {-30, -90, 0}};
  for (Vec3 e : cases) {
    Vec3 back = Quat::euler(e).eulerAngles();
    EXPECT_GE(back.x, 0);
    EXPECT_LT(back.y, 360);
    // Same rotation, whichever triple it comes back as.
    Quat a = Quat::euler(back), b = Quat::euler(e);
    // Two turned axes settle the whole rotation, as the third follows from them, so forward and up
    // are enough.
    expectNear(a * Vec3::forward(), b * Vec3::forward(), 1e-3f);
    expectNear(a * Vec3::up(), b * Vec3::up(), 1e-3f);
  }
  // A turn of -90 comes back as 360 - 90 = 270.
  expectNear(Quat::euler({0, -90, 0}).eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(TransformMath, PositiveTurnAboutUpSwingsForwardTowardRight) {
  expectNear(Quat::euler({0, 90, 0}) * Vec3::forward(), Vec3::right());
  expectNear(Quat::lookRotation(Vec3::right()) * Vec3::forward(), Vec3::right());
}

TEST(TransformHierarchy, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
  World w;
  GameObject& p = w.createObject("p");
  GameObject& c = w.createObject("c", &p.transform());
  c.transform().setLocalPosition({0, 0, 2});
  p.transform().setPosition({1, 0, 0});
  p.transform().setEulerAngles({0, 90, 0});
  // The child sits 2 ahead of its parent. After the quarter turn, ahead means right, so it lands
  // at x = 1 + 2 = 3.
  expectNear(c.transform().position(), {3, 0, 0});
  expectNear(c.transform().forward(), Vec3::right());
  // Leaving the parent must rewrite the local pose so that the world pose stays; the parent's
  // later move to x = 10 then no longer reaches the child.
  c.transform().setParent(nullptr);
  expectNear(c.transform().position(), {3, 0, 0});
  p.transform().setPosition({10, 0, 0});
  expectNear(c.transform().position(), {3, 0, 0});
  EXPECT_EQ(p.transform().childCount(), 0u);
}

TEST(Lookup, FindSkipsInactiveAndTagLookupWorks) {
  World w;
  GameObject& a = w.createObject("Door");
  a.setTag("Platform");
  GameObject& b = w.createObject("Hidden");
  b.setActive(false);
  EXPECT_EQ(w.find("Door"), &a);
  EXPECT_EQ(w.find("Hidden"), nullptr);
  // findAny is the lookup that includes inactive objects.
  EXPECT_EQ(w.findAny("Hidden"), &b);
  EXPECT_EQ(w.findWithTag("Platform"), &a);
  EXPECT_EQ(w.findAllWithTag("Platform").size(), 1u);
}

// Holds one field of each kind that a copy must handle: a link to an object, a link to a
// component, a plain value and a list of links. awoke is not registered, so on a copy it can be
// true only through the copy's own Awake.
class Linker : public Behaviour {
 public:
  Ref<GameObject> target;
  Ref<Linker> peer;
  int value = 0;
  std::vector<Ref<GameObject>> list;
  bool awoke = false;
  void Awake() override { awoke = true; }
};

// Instantiate copies the fields the registry knows of.
void registerLinker() {
  TypeRegistry::global()
      .add<Linker>("Linker")
      .field("target", &Linker::target)
      .field("peer", &Linker::peer)
      .field("value", &Linker::value)
      .field("list", &Linker::list);
}

TEST(Instantiate, CopiesFieldsAndPointsInnerReferencesAtTheCopies) {
  registerLinker();
  World w;
  GameObject& outside = w.createObject("outside");
  GameObject& tpl = w.createTemplate("Bot");
  tpl.setTag("Bot");
  GameObject& head = w.createTemplate("Head", &tpl.transform());
  auto* root = tpl.addComponent<Linker>();
  auto* inner = head.addComponent<Linker>();
  root->target = &head;
  root->peer = inner;
  root->value = 7;
  // One link into the template and one out of it, in the same list, so each element has to be
  // judged by itself.
  root->list = {Ref<GameObject>(&head), Ref<GameObject>(&outside)};
  EXPECT_FALSE(root->awoke);  // templates never wake
  // Templates are also hidden from lookup by name.
  EXPECT_EQ(w.find("Bot"), nullptr);

  GameObject& copy = w.instantiate(tpl, {5, 0, 0}, Quat::identity());
  auto* c = copy.getComponent<Linker>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->awoke);
  EXPECT_EQ(c->value, 7);
  EXPECT_EQ(copy.tag(), "Bot");
  ASSERT_TRUE(c->target);
  // The link must have left the template's head and reached the child of the copy.
  EXPECT_NE(c->target.get(), &head);
  EXPECT_EQ(c->target->transform().parent(), &copy.transform());
  // Links to components follow the same rule, and must end at the same copied child.
  EXPECT_EQ(c->peer.get(), c->target->getComponent<Linker>());
  ASSERT_EQ(c->list.size(), 2u);
  EXPECT_EQ(c->list[0].get(), c->target.get());
  // The outside object was not copied, so the link to it stays as it was.
  EXPECT_EQ(c->list[1].get(), &outside);
  expectNear(copy.transform().position(), {5, 0, 0});
  EXPECT_TRUE(copy.activeInHierarchy());
}

TEST(Instantiate, LeavesOutTheGivenSubtreesAndKeepsReferencesToThemOnTheOriginals) {
  registerLinker();
  World w;
  GameObject& tpl = w.createTemplate("Bot");
  GameObject& holder = w.createTemplate("Looks", &tpl.transform());
  GameObject& a = w.createTemplate("LookA", &holder.transform());
  GameObject& b = w.createTemplate("LookB", &holder.transform());
  w.createTemplate("Part", &b.transform());
  auto* root = tpl.addComponent<Linker>();
  root->list = {Ref<GameObject>(&a), Ref<GameObject>(&b)};
  root->peer = b.addComponent<Linker>();

  // Leaves out LookB, and with it the Part below it; LookA and the holder are still copied.
  GameObject& copy = w.instantiate(tpl, {1, 0, 0}, Quat::identity(), {&b});
  ASSERT_EQ(copy.transform().childCount(), 1u);
  Transform& looks = *copy.transform().child(0);
  ASSERT_EQ(looks.childCount(), 1u) << "LookB and its child are left out";
  EXPECT_EQ(looks.child(0)->gameObject().name(), "LookA");
  auto* c = copy.getComponent<Linker>();
  EXPECT_EQ(c->list[0].get(), &looks.child(0)->gameObject());
  EXPECT_EQ(c->list[1].get(), &b) << "a reference into a left-out subtree keeps the original";
  EXPECT_EQ(c->peer.get(), b.getComponent<Linker>());
  // Templates do not show up in find, so an empty result means that no live Part was made.
  EXPECT_EQ(w.find("Part"), nullptr);
  // Copying the left-out part afterwards puts it where the caller says.
  GameObject& later = w.instantiate(b, &looks);
  EXPECT_EQ(later.transform().parent(), &looks);
  // The Part comes along when LookB itself is what is copied.
  EXPECT_EQ(later.transform().childCount(), 1u);
  EXPECT_FALSE(later.isTemplate());
}

TEST(Random, RangeRulesAndSeeding) {
  RandomSource a(42), b(42);
  bool sawLo = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    // Both sources are drawn from once per pass; an extra draw from either would put them out of
    // step.
    int v = a.range(0, 4);
    EXPECT_EQ(v, b.range(0, 4));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 4);  // upper bound excluded
    sawLo |= v == 0;
    sawTop |= v == 3;
  }
  // With 2000 draws over four values, missing either end by chance is practically impossible.
  EXPECT_TRUE(sawLo && sawTop);
  // An empty range returns its lower bound, although the upper one is normally excluded.
  EXPECT_EQ(a.range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = a.range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);  // both bounds included
  }
  RandomSource c(43);
  // Takes a fresh source for seed 42, since a and b have moved on, so that first draws are
  // compared.
  EXPECT_NE(RandomSource(42).next(), c.next());
}

}  // namespace
}  // namespace ft::test
