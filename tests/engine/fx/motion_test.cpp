// Where particles appear and how they move: shapes, gravity, space, colour, seeds.
#include "fx_fixture.h"

namespace ft::test {
namespace {

// Checks where particles start and how their position, velocity and colour change, each in the
// frame the claim is about: shapes in the emitter's own frame, gravity and emitter movement in the
// world. ps.worldPosition gives a world position whichever simulationSpace is set, so the same
// checks can run for both spaces. Random draws are tested apart from these, by building whole
// worlds from a seed and comparing them.
float angleDeg(Vec3 a, Vec3 b) {
  float c = dot(a.normalized(), b.normalized());
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  return std::acos(clamp(c, -1, 1)) * kRad2Deg;
}

TEST_F(FxTest, ShapesSpawnInsideTheirVolumeAroundTheEmitter) {
  struct Case {
    const char* name;
    std::function<void(ParticleSystem&)> setup;
    // Checks a spawn position and velocity in the emitter's own frame.
    std::function<void(Vec3 pos, Vec3 vel)> check;
  };
  const float eps = 1e-4f;
  std::vector<Case> cases = {
      {"cone on a disc, within its angle",
       [](ParticleSystem& p) {
         p.shape = "cone";
         p.radius = 0.5f;
         p.angle = 30;
       },
       [&](Vec3 pos, Vec3 vel) {
         EXPECT_NEAR(pos.z, 0, eps);
         EXPECT_LE(Vec3(pos.x, pos.y, 0).length(), 0.5f + eps);
         EXPECT_LE(angleDeg(vel, Vec3::forward()), 30 + 0.01f);
       }},
      {"cone of angle 0 fires straight ahead",
       [](ParticleSystem& p) {
         p.shape = "cone";
         p.radius = 0;
         p.angle = 0;
       },
       [&](Vec3 pos, Vec3 vel) {
         EXPECT_LE(pos.length(), eps);
         EXPECT_LE(distance(vel, Vec3::forward() * 3), 1e-3f);
       }},
      {"sphere in its ball, outward",
       [](ParticleSystem& p) {
         p.shape = "sphere";
         p.radius = 2;
       },
       [&](Vec3 pos, Vec3 vel) {
         EXPECT_LE(pos.length(), 2 + eps);
         // Close to the centre the direction of pos is sensitive to rounding, so the outward check
         // is left out there.
         if (pos.length() > 0.05f) {
           EXPECT_LE(angleDeg(vel, pos), 0.5f);
         }
       }},
      {"box in its size, along forward",
       [](ParticleSystem& p) {
         p.shape = "box";
         p.size = {2, 4, 6};
       },
       [&](Vec3 pos, Vec3 vel) {
         // size holds full extents and the box is centred on the emitter, so x stays within 2 / 2
         // = 1, y within 2 and z within 3.
         EXPECT_LE(std::fabs(pos.x), 1 + eps);
         EXPECT_LE(std::fabs(pos.y), 2 + eps);
         EXPECT_LE(std::fabs(pos.z), 3 + eps);
         EXPECT_LE(distance(vel, Vec3::forward() * 3), 1e-3f);
       }},
  };
  for (const char* space : {"world", "local"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in " + space + " space");
      ParticleSystem& ps = emitter([&](ParticleSystem& p) {
        quiet(p);
        p.burstCount = 300;
        p.startSpeed = 3;
        p.simulationSpace = space;
        c.setup(p);
      });
      Transform& t = ps.transform();
      t.setPosition({3, 1, -2});
      t.setEulerAngles({0, 90, 30});
      // The burst from waking was emitted at the untouched pose. Dropping it leaves exactly the
      // 300 that play emits at the new one; the scale and gravity tests do the same.
      ps.clear();
      ps.play();
      ASSERT_EQ(ps.particleCount(), 300);
      Vec3 spread;
      for (const Particle& p : ps.particles()) {
        Vec3 local = t.inverseTransformPoint(ps.worldPosition(p));
        // World-space velocities are turned back by the inverse rotation, which for a unit
        // quaternion is its conjugate; local ones are already in the emitter's frame. The emitter
        // is rotated, so mixing up the two would show.
        Vec3 vel = ps.worldSpace() ? t.rotation().conjugate() * p.velocity : p.velocity;
        c.check(local, vel);
        spread.x = std::max(spread.x, std::fabs(local.x));
      }
      // That case has radius 0 and spawns at a point, so it has no spread to measure.
      if (std::string(c.name).find("angle 0") == std::string::npos) {
        EXPECT_GT(spread.x, 0.3f);  // they do spread over the volume
      }
    }
}

TEST_F(FxTest, SpawnVolumeFollowsTheEmitterScale) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.shape = "box";
    p.size = {1, 1, 1};
    p.burstCount = 200;
  });
  ps.transform().setLocalScale({10, 1, 1});
  ps.clear();
  ps.play();
  float maxX = 0;
  for (const Particle& p : ps.particles()) maxX = std::max(maxX, std::fabs(ps.worldPosition(p).x));
  // Unscaled, x could not pass 0.5; with scale 10 the half width is 5, so a value above 3 shows
  // that the scale is applied.
  EXPECT_GT(maxX, 3);
  EXPECT_LE(maxX, 5.0001f);
}

TEST_F(FxTest, GravityPullsDownInEitherSpace) {
  for (const char* space : {"world", "local"}) {
    SCOPED_TRACE(space);
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
      quiet(p);
      p.shape = "box";
      // A zero box puts the particle exactly at the emitter, so the fall can be measured from y =
      // 10 and sideways drift from x = z = 1.
      p.size = Vec3::zero();
      p.startSpeed = 0;
      p.gravity = 2;
      p.burstCount = 1;
      p.simulationSpace = space;
    });
    ps.transform().setPosition({1, 10, 1});
    ps.transform().setEulerAngles({90, 45, 0});  // a tilted emitter must not tilt gravity
    ps.clear();
    ps.play();
    run(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    Vec3 at = ps.worldPosition(ps.particles()[0]);
    EXPECT_NEAR(at.x, 1, 1e-3);
    EXPECT_NEAR(at.z, 1, 1e-3);
    // Free fall for 0.5 s at 2 g: about 2.45 units.
    EXPECT_NEAR(10 - at.y, 0.5f * 2 * 9.81f * 0.25f, 0.1);
  }
}

TEST_F(FxTest, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
  for (const char* space : {"world", "local"}) {
    SCOPED_TRACE(space);
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
      quiet(p);
      p.burstCount = 5;
      p.startSpeed = 0;
      p.simulationSpace = space;
    });
    std::vector<Vec3> before;
    for (const Particle& p : ps.particles()) before.push_back(ps.worldPosition(p));
    ps.transform().translate({5, 0, 0});
    world.step(kFrame);
    for (size_t i = 0; i < before.size(); ++i) {
      Vec3 shift = ps.worldPosition(ps.particles()[i]) - before[i];
      EXPECT_NEAR(shift.x, ps.worldSpace() ? 0 : 5, 1e-4);
    }
  }
}

TEST_F(FxTest, ColourFadesFromStartToEndOverTheLifetime) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.burstCount = 3;
    p.startLifetime = 1;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {0, 0, 1, 0};
  });
  EXPECT_EQ(ps.particles()[0].color, (Color{1, 0, 0, 1}));
  run(0.5f);
  const Color c = ps.particles()[0].color;
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.b, 0.5f, 0.01f);
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
}

TEST_F(FxTest, UnknownShapeOrSpaceIsReportedOnceAndStillEmits) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.shape = "donut";
    p.simulationSpace = "galaxy";
    p.burstCount = 4;
    p.rateOverTime = 30;
  });
  // Thirty frames of emission give a repeated warning plenty of chances to show, and a count above
  // 4 shows that the rate still works after the burst.
  run(0.5f);
  EXPECT_GT(ps.particleCount(), 4);
  int shapeLines = 0, spaceLines = 0;
  for (const std::string& l : lines) {
    shapeLines += l.find("unknown shape 'donut'") != std::string::npos;
    spaceLines += l.find("unknown simulationSpace 'galaxy'") != std::string::npos;
  }
  EXPECT_EQ(shapeLines, 1);
  EXPECT_EQ(spaceLines, 1);
  for (const Particle& p : ps.particles())
    EXPECT_EQ(p.position.x, 0);  // a point source, moving along forward only
}

// Positions of a spray after a second, in a fresh world seeded with `seed`; `extraBurst`
// adds a second system that emits that many more particles.
std::vector<Vec3> spray(uint64_t seed, int extraBurst, int* nextDraw) {
  World w;
  // Comes before the install and the first emission, so whatever they derive from w.random()
  // depends on seed alone.
  w.random().reseed(seed);
  FxSystem& fx = installFx(w);
  w.beginConstruction();
  auto* ps = w.createObject("Spray").addComponent<ParticleSystem>();
  ps->shape = "sphere";
  ps->rateOverTime = 50;
  ps->burstCount = 10;
  if (extraBurst > 0) {
    auto* more = w.createObject("More").addComponent<ParticleSystem>();
    more->burstCount = extraBurst;
  }
  w.endConstruction();
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  std::vector<Vec3> out;
  for (const Particle& p : ps->particles()) out.push_back(p.position);
  // Taken after the 60 steps: had emission drawn from this generator, a different number of
  // particles would have shifted the result. The range is wide so that equal draws are unlikely by
  // chance.
  if (nextDraw) *nextDraw = w.random().range(0, 1 << 30);
  (void)fx;
  return out;
}

TEST(FxRandom, SameSeedSameParticlesAndGameDrawsUntouched) {
  int drawA = 0, drawB = 0;
  std::vector<Vec3> a = spray(7, 0, &drawA);
  EXPECT_EQ(spray(7, 0, nullptr), a);
  EXPECT_NE(spray(8, 0, nullptr), a);
  // Emitting many more particles leaves the game's own next draw as it was.
  spray(7, 500, &drawB);
  EXPECT_EQ(drawA, drawB);
}

}  // namespace
}  // namespace ft::test
