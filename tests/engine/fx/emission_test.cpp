// How many particles a system emits, when, and for how long they live.
#include "fx_fixture.h"

namespace ft::test {
namespace {

// Checks emission largely by counting: a test builds an emitter, advances the world in fixed steps
// and compares particleCount with a number worked out from rate, burst, cap, duration and
// lifetime. quiet runs first in each setup, switching off rate and burst and making lifetime and
// duration 100 s, so the lines after it decide the count. Time passes only through run or
// world.step, and a new emitter is already playing when emitter returns.
TEST_F(FxTest, BurstIsEmittedAtPlayAndHeldToTheCap) {
  struct Case {
    int burst, maxParticles, expected;
  };
  // A burst of 50 against a cap of 20 gives 20, and a negative cap of -3 gives 0 instead of a
  // negative count or no limit.
  for (Case c : {Case{12, 1000, 12}, Case{0, 1000, 0}, Case{50, 20, 20}, Case{5, -3, 0}}) {
    SCOPED_TRACE("burst " + std::to_string(c.burst) + " max " + std::to_string(c.maxParticles));
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
      quiet(p);
      p.looping = false;
      p.burstCount = c.burst;
      p.maxParticles = c.maxParticles;
    });
    EXPECT_EQ(ps.particleCount(), c.expected);  // at play, before any frame
    EXPECT_TRUE(ps.isPlaying());
    run(0.5f);
    EXPECT_EQ(ps.particleCount(), c.expected);  // a burst is not repeated within its cycle
  }
}

TEST_F(FxTest, PlayingAgainEmitsAnotherBurstAndKeepsLiveParticles) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.looping = false;
    p.burstCount = 6;
    p.startLifetime = 1;
  });
  run(0.5f);
  ps.play();
  EXPECT_EQ(ps.particleCount(), 12);
  run(0.6f);  // the first burst has died, the second lives on
  EXPECT_EQ(ps.particleCount(), 6);
}

TEST_F(FxTest, RateTimesTimeGivesTheCount) {
  struct Case {
    float rate, seconds, dt;
  };
  // The step size must not change the total: 2000 per second for 0.25 s is five steps of 1/20 s
  // with 100 particles each, 500 in all.
  for (Case c : {Case{30, 2, kFrame}, Case{7.5f, 4, kFrame}, Case{100, 0.5f, kFrame},
                 Case{30, 2, 1.0f / 30}, Case{2000, 0.25f, 1.0f / 20}}) {
    SCOPED_TRACE("rate " + std::to_string(c.rate) + " dt " + std::to_string(c.dt));
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
      quiet(p);
      p.rateOverTime = c.rate;
      p.maxParticles = 100000;
    });
    run(c.seconds, c.dt);
    EXPECT_NEAR(ps.particleCount(), c.rate * c.seconds, 1.0);
  }
}

TEST_F(FxTest, ParticlesExpireAtTheirLifetime) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.looping = false;
    p.duration = 0.2f;
    p.burstCount = 10;
    p.startLifetime = 0.5f;
  });
  // Emission ended at 0.2 s, but the particles are 0.45 s old and keep the system playing; the
  // next 0.1 s takes them past 0.5 s.
  run(0.45f);
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_TRUE(ps.isPlaying());
  run(0.1f);
  EXPECT_EQ(ps.particleCount(), 0);
  // A finished one-shot stops playing once its last particle is gone.
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(FxTest, SteadyRateHoldsRateTimesLifetime) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.rateOverTime = 40;
    p.startLifetime = 0.5f;
  });
  run(3);
  EXPECT_NEAR(ps.particleCount(), 20, 1.0);
}

TEST_F(FxTest, StopLetsLiveParticlesFinishAndEmitsNoMore) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.rateOverTime = 30;
    p.startLifetime = 1;
  });
  run(0.5f);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  const int live = ps.particleCount();
  EXPECT_GT(live, 10);
  for (int i = 0; i < 30; ++i) {
    int before = ps.particleCount();
    world.step(kFrame);
    EXPECT_LE(ps.particleCount(), before);
  }
  EXPECT_GT(ps.particleCount(), 0);  // the newest are still alive half a second on
  // The last births were just before the stop at 0.5 s; those particles are now about 0.5 s old
  // and pass their 1 s lifetime within this run.
  run(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.play();
  run(0.5f);
  EXPECT_NEAR(ps.particleCount(), 15, 1.0);
}

TEST_F(FxTest, ClearRemovesParticlesButKeepsPlaying) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.rateOverTime = 30;
  });
  run(1);
  ps.clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
  run(1);
  EXPECT_NEAR(ps.particleCount(), 30, 1.0);
}

TEST_F(FxTest, OneShotEmitsOnlyDuringItsDuration) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.looping = false;
    p.duration = 1;
    p.rateOverTime = 10;
    p.startLifetime = 3;
  });
  run(2);
  // 10 per second for the 1 s duration. With a 3 s lifetime the last one, born near 1 s, dies near
  // 4 s, before the 4.1 s reached below.
  EXPECT_NEAR(ps.particleCount(), 10, 1.0);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());  // its particles still live
  run(2.1f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(FxTest, LoopingRepeatsTheBurstEveryCycle) {
  struct Case {
    float duration, seconds;
    int expected;
  };
  // Bursts fall at the start of each cycle: at 0, 0.5 and 1 s in the first case, so 3 x 5 = 15.
  // The third case ends before its second cycle and stays at 5.
  for (Case c : {Case{0.5f, 1.05f, 15}, Case{0.25f, 0.55f, 15}, Case{1, 0.9f, 5}}) {
    SCOPED_TRACE("duration " + std::to_string(c.duration));
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
      quiet(p);
      p.duration = c.duration;
      p.burstCount = 5;
    });
    run(c.seconds);
    EXPECT_EQ(ps.particleCount(), c.expected);
  }
}

TEST_F(FxTest, ZeroDurationLoopDoesNotSpin) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.duration = 0;
    p.burstCount = 1;
    // Set far above the limit checked below, so that a low count shows the loop itself is bounded
    // and not merely cut by the cap.
    p.maxParticles = 1000000;
  });
  world.step(1.0f / 3);  // the longest frame the world runs
  EXPECT_GT(ps.particleCount(), 1);
  EXPECT_LT(ps.particleCount(), 1000);
}

TEST_F(FxTest, CapHoldsUnderAnyRate) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    // About 83 births per frame, more than the whole cap, so one frame is enough to fill it from
    // the initial 30.
    p.rateOverTime = 5000;
    p.burstCount = 30;
    p.maxParticles = 50;
  });
  EXPECT_EQ(ps.particleCount(), 30);
  for (int i = 0; i < 60; ++i) {
    world.step(kFrame);
    ASSERT_LE(ps.particleCount(), 50);
  }
  EXPECT_EQ(ps.particleCount(), 50);
}

TEST_F(FxTest, TimeScaleZeroFreezesEverything) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.rateOverTime = 30;
    // Shorter than the 2 s run under time scale 0, so particles would expire there if their age
    // still advanced.
    p.startLifetime = 0.6f;
    p.startSpeed = 2;
    p.gravity = 1;
    p.startColor = Color::white();
    p.endColor = Color::clear();
  });
  run(0.5f);
  const std::vector<Particle> before = ps.particles();
  ASSERT_FALSE(before.empty());
  world.setTimeScale(0);
  run(2);
  ASSERT_EQ(ps.particleCount(), static_cast<int>(before.size()));
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ps.particles()[i].position, before[i].position);
    EXPECT_EQ(ps.particles()[i].age, before[i].age);
    EXPECT_EQ(ps.particles()[i].color, before[i].color);
  }
  world.setTimeScale(1);
  run(0.2f);
  EXPECT_NE(ps.particles().front().position, before.back().position);
}

}  // namespace
}  // namespace ft::test
