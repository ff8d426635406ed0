// The physics rate is a setting of the world: the number of fixed steps a run of frames
// takes, and what FixedUpdate reads as its delta, follow it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "recorder.h"

namespace ft::test {
namespace {

class StepProbe : public Behaviour {
 public:
  void FixedUpdate() override {
    ++steps;
    seen = Time::deltaTime();
  }
  int steps = 0;
  float seen = 0;
};

TEST(FixedStep, StepsPerSecondFollowTheSetting) {
  struct Case {
    float fixed;
    float frame;
    int frames;
    int steps;
  };
  const Case cases[] = {
      {0.02f, 1.0f / 60, 61, 50},          // the default: five steps in six frames
      {1.0f / 60, 1.0f / 60, 3600, 3600},  // one a frame, with no drift over a minute
      {1.0f / 120, 1.0f / 60, 60, 120},    // two a frame
      {0.1f, 1.0f / 60, 61, 10},           // one in six frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed);
    World w;
    w.logHub().setEcho(false);
    w.setFixedDeltaTime(c.fixed);
    auto* p = w.createObject("probe").addComponent<StepProbe>();
    for (int i = 0; i < c.frames; ++i) w.step(c.frame);
    EXPECT_EQ(p->steps, c.steps);
    EXPECT_EQ(w.stats().fixedSteps, static_cast<uint64_t>(c.steps));
    EXPECT_FLOAT_EQ(p->seen, c.fixed);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.fixed);
  }
}

TEST(FixedStep, ARateThatCannotRunIsRefusedAndTheOldOneKept) {
  World w;
  w.logHub().setEcho(false);
  w.setFixedDeltaTime(0.01f);
  for (float bad : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity(), 0.5f /* beyond the frame cap */}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(w.setFixedDeltaTime(bad), std::invalid_argument);
    EXPECT_FLOAT_EQ(w.time().fixedDeltaTime, 0.01f);
  }
  try {
    w.setFixedDeltaTime(0);
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("fixed step"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ft::test
