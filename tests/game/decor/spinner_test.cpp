// Rotate_OBJ_Z and PEDestoryTimed on the fixture scene: which way the switches turn, the
// time scales at which nothing turns, and the empty behaviour leaving its object alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/transform.h"
#include "decor/rotate_obj_z.h"
#include "harness/runtime.h"
#include "register.h"

namespace ft::test {
namespace {

RuntimeOptions options() {
  RuntimeOptions o;
  o.assets = FT_TEST_DATA;
  o.registerTypes = registerGameTypes;
  return o;
}

// Difference of two angles in degrees, in -180..180.
float angleBetween(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

TEST(Spinner, TurnsByItsSwitchesOnlyAtTimeScaleOne) {
  struct Case {
    const char* object;
    std::vector<float> scales;  // ten frames at each
    float turned;               // degrees about z since the first frame
  };
  const Case cases[] = {
      {"SpinLeft", {1}, 40},         {"SpinBoth", {1}, 40},  // Left wins
      {"SpinRight", {1}, -40},       {"SpinNone", {1}, 0},
      {"SpinLeft", {0.5f}, 0},       {"SpinLeft", {0}, 0},
      {"SpinLeft", {2}, 0},          {"SpinLeft", {0.5f, 1}, 40},  // goes on from where it stood
      {"SpinRight", {1, 0, 1}, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.object << " over " << c.scales.size() << " scales");
    Runtime rt(options());
    rt.open("Decor");
    Transform& t = rt.object(c.object)->transform();
    for (float s : c.scales) {
      rt.world().setTimeScale(s);
      rt.frames(10);
    }
    const Vec3 e = t.localEulerAngles();
    EXPECT_NEAR(angleBetween(e.z, 30), c.turned, 1e-3f);
    EXPECT_NEAR(angleBetween(e.x, 10), 0, 1e-3f);
    EXPECT_NEAR(angleBetween(e.y, 20), 0, 1e-3f);
  }
}

TEST(EmptyBehaviour, LeavesItsObjectAsItWas) {
  Runtime rt(options());
  rt.open("Decor");
  rt.seconds(10);
  GameObject* inert = rt.object("Inert");
  ASSERT_NE(inert, nullptr) << "destroyed";
  EXPECT_TRUE(inert->activeSelf());
  const Vec3 p = inert->transform().localPosition();
  EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{1, 2, 3}));
}

}  // namespace
}  // namespace ft::test
