// Sampling keys: values at and between keys for each property kind, and clip time
// under each wrap mode.
#include <gtest/gtest.h>

#include "anim/clip.h"

namespace ft {
namespace {

Track vecTrack(std::vector<float> times, std::vector<Vec3> values) {
  Track t;
  t.property = TrackProperty::LocalPosition;
  t.times = std::move(times);
  t.vec3s = std::move(values);
  return t;
}

TEST(TrackSample, PositionAtAndBetweenKeys) {
  Track t = vecTrack({0.5f, 1.0f, 1.0f, 2.0f}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 4, 0}});
  struct Case {
    float time;
    Vec3 want;
  } cases[] = {
      {0.0f, {0, 0, 0}},                       // before the first key: the first value
      {0.5f, {0, 0, 0}},                       // at a key
      {0.75f, {5, 0, 0}},                      // halfway between keys
      {1.0f, {20, 0, 0}},                      // two keys at one time: a jump, the later one counts
      {1.5f, {20, 2, 0}}, {2.0f, {20, 4, 0}},  // the last key
      {9.0f, {20, 4, 0}},                      // after it: held
  };
  for (const Case& c : cases) {
    Vec3 v = t.sampleVec3(c.time);
    EXPECT_NEAR(v.x, c.want.x, 1e-5f) << "t=" << c.time;
    EXPECT_NEAR(v.y, c.want.y, 1e-5f) << "t=" << c.time;
  }
}

// Checked with and without prepare(): the loaders' fast path must agree with slerp.
TEST(TrackSample, EulerKeysBlendAsRotations) {
  struct Case {
    Vec3 from, to;
    float u;
    Vec3 want;
  } cases[] = {
      {{0, 0, 0}, {0, 90, 0}, 0.5f, {0, 45, 0}},
      {{0, 0, 0}, {0, 90, 0}, 1.0f, {0, 90, 0}},
      {{0, 0, 0}, {0, 90, 0}, 0.25f, {0, 22.5f, 0}},
      // 350 and 10 degrees are 20 apart as rotations: the middle is 0, not 180.
      {{0, 350, 0}, {0, 10, 0}, 0.5f, {0, 0, 0}},
      {{-40, 0, 0}, {40, 0, 0}, 0.75f, {20, 0, 0}},
      {{0, 0, 30}, {0, 0, 30.1f}, 0.5f, {0, 0, 30.05f}},  // nearly equal keys
  };
  for (bool prepared : {false, true}) {
    for (const Case& c : cases) {
      Track t;
      t.property = TrackProperty::LocalEulerAngles;
      t.times = {0, 1};
      t.quats = {Quat::euler(c.from), Quat::euler(c.to)};
      if (prepared) t.prepare();
      EXPECT_LT(angleBetween(t.sampleQuat(c.u), Quat::euler(c.want)), 0.1f)
          << "prepared=" << prepared << " to.y=" << c.to.y << " u=" << c.u;
    }
  }
}

TEST(TrackSample, ActiveStepsWithoutBlending) {
  Track t;
  t.property = TrackProperty::Active;
  t.times = {0, 0.5f, 1.5f};
  t.flags = {true, false, true};
  EXPECT_TRUE(t.sampleFlag(0.49f));
  EXPECT_FALSE(t.sampleFlag(0.5f));
  EXPECT_FALSE(t.sampleFlag(1.49f));
  EXPECT_TRUE(t.sampleFlag(1.5f));
}

TEST(ClipWrap, EachModeMapsPlayTimeToClipTime) {
  struct Case {
    WrapMode mode;
    float t;
    float want;
  } cases[] = {
      {WrapMode::Once, 0.25f, 0.25f},   {WrapMode::Once, 3.0f, 2.0f},
      {WrapMode::Once, -1.0f, 0.0f},    {WrapMode::ClampForever, 7.0f, 2.0f},
      {WrapMode::Loop, 2.5f, 0.5f},     {WrapMode::Loop, 4.0f, 0.0f},
      {WrapMode::Loop, -0.5f, 1.5f},    {WrapMode::PingPong, 1.5f, 1.5f},
      {WrapMode::PingPong, 2.5f, 1.5f}, {WrapMode::PingPong, 4.5f, 0.5f},
      {WrapMode::PingPong, 3.0f, 1.0f},
  };
  Clip c;
  c.length = 2;
  for (const Case& k : cases)
    EXPECT_NEAR(c.wrapTime(k.t, k.mode), k.want, 1e-5f) << wrapModeName(k.mode) << " t=" << k.t;
  Clip empty;  // zero length: always the start
  EXPECT_EQ(empty.wrapTime(3.0f, WrapMode::Loop), 0.0f);
  EXPECT_EQ(empty.wrapTime(3.0f, WrapMode::PingPong), 0.0f);
}

}  // namespace
}  // namespace ft
