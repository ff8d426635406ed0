// Particle systems follow their object: activation, copies, destruction, installation.
#include <algorithm>

#include "fx_fixture.h"

namespace ft::test {
namespace {

// Follows a particle system through its object's life and checks that its playing state, its
// particles and its place in the fx service's list agree. listed compares addresses in
// fx.emitters(), which tells whether the service currently knows a system. The service does the
// simulating: a system that plays with no fx installed gains no particles, and a later install
// picks it up. The last test checks the registered fields and operations instead.
bool listed(FxSystem& fx, const ParticleSystem& ps) {
  auto e = fx.emitters();
  return std::find(e.begin(), e.end(), &ps) != e.end();
}

TEST_F(FxTest, DeactivatingTheObjectStopsAndHidesIt) {
  for (bool playOnAwake : {true, false}) {
    SCOPED_TRACE(playOnAwake ? "playOnAwake" : "played by hand");
    GameObject& weather = world.createObject("Rain_Obj");
    ParticleSystem& ps = emitter(
        [&](ParticleSystem& p) {
          quiet(p);
          p.playOnAwake = playOnAwake;
          p.rateOverTime = 30;
        },
        &weather.transform());
    // Must come before the run: without playOnAwake nothing else starts it, and the count asserted
    // below would stay 0.
    if (!playOnAwake) ps.play();
    run(1);
    ASSERT_GT(ps.particleCount(), 0);

    weather.setActive(false);  // the parent: the level turns the weather off
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(listed(*fx, ps));
    run(1);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.play();  // an inactive system cannot be started
    EXPECT_FALSE(ps.isPlaying());

    weather.setActive(true);
    EXPECT_TRUE(listed(*fx, ps));
    // Reactivation starts a system again only through playOnAwake; the one played by hand stays
    // stopped, so its count is still 0 after another second.
    EXPECT_EQ(ps.isPlaying(), playOnAwake);
    run(1);
    EXPECT_NEAR(ps.particleCount(), playOnAwake ? 30 : 0, 1.0);
  }
}

TEST_F(FxTest, DisabledComponentIsNotSimulated) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) {
    quiet(p);
    p.rateOverTime = 30;
  });
  run(0.5f);
  ps.setEnabled(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(listed(*fx, ps));
  ps.setEnabled(true);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(FxTest, CopyOfATemplateBurstsWhereItIsPlaced) {
  // The crumb effect: a template copied at each broken piece.
  GameObject& tmpl = world.createTemplate("Break_Particle_Obj");
  auto* t = tmpl.addComponent<ParticleSystem>();
  quiet(*t);
  t->looping = false;
  t->burstCount = 8;
  t->shape = "sphere";
  t->radius = 0.1f;
  t->simulationSpace = "world";
  EXPECT_EQ(t->particleCount(), 0);

  const Vec3 at{4, 1, -2};
  GameObject& copy = world.instantiate(tmpl, at, Quat::identity());
  auto* ps = copy.getComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // The burst is out before any world step, since instantiate wakes the copy and playing emits at
  // once.
  ASSERT_EQ(ps->particleCount(), 8);
  // Measured from the placement, so a burst emitted before the copy was moved there would fail;
  // 0.1001 is the radius of 0.1 with room for rounding.
  for (const Particle& p : ps->particles()) EXPECT_LE(distance(ps->worldPosition(p), at), 0.1001f);
  EXPECT_TRUE(listed(*fx, *ps));
  EXPECT_FALSE(listed(*fx, *t));
}

TEST_F(FxTest, DestroyedEmitterLeavesTheService) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) { p.rateOverTime = 50; });
  // Kept for its address alone and never dereferenced after the destroy.
  const ParticleSystem* raw = &ps;
  run(0.2f);
  world.destroy(ps.gameObject());
  run(0.2f);
  for (ParticleSystem* e : fx->emitters()) EXPECT_NE(e, raw);
  EXPECT_EQ(fx->liveParticles(), 0u);
}

TEST(FxInstall, IsIdempotentAndAdoptsSystemsAlreadyActive) {
  registerFxTypes(TypeRegistry::global());
  World w;
  w.beginConstruction();
  auto* ps = w.createObject("Snow_Obj").addComponent<ParticleSystem>();
  quiet(*ps);
  ps->rateOverTime = 30;
  w.endConstruction();
  EXPECT_TRUE(ps->isPlaying());
  for (int i = 0; i < 30; ++i) w.step(kFrame);
  EXPECT_EQ(ps->particleCount(), 0);  // no service, no simulation

  FxSystem& fx = installFx(w);
  // A second install returns the same service, and the system is not adopted twice: the list below
  // holds one entry.
  EXPECT_EQ(&installFx(w), &fx);
  ASSERT_EQ(fx.emitters().size(), 1u);
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  EXPECT_NEAR(ps->particleCount(), 30, 1.0);
}

TEST_F(FxTest, SchemaFieldsReachTheirOwnMembers) {
  const TypeInfo* ti = TypeRegistry::global().find("ParticleSystem");
  ASSERT_NE(ti, nullptr);
  GameObject& o = world.createObject("Probe");
  auto* ps = o.addComponent<ParticleSystem>();
  // A distinct value for every field, then read them all back: two fields bound to
  // one member would show as a mismatch.
  int k = 0;
  std::vector<FieldValue> written;
  // Walks the registry's own list, so a newly registered field is covered without editing the
  // test, while a kind with no case here ends the test at default.
  for (const FieldInfo& f : ti->fields) {
    ++k;
    FieldValue v;
    switch (f.type.kind) {
      case FieldKind::Bool:
        v = FieldValue(k % 2 == 0);
        break;
      case FieldKind::Int:
        v = FieldValue(100 + k);
        break;
      case FieldKind::Float:
        v = FieldValue(0.5f + static_cast<float>(k));
        break;
      case FieldKind::String:
        v = FieldValue("s" + std::to_string(k));
        break;
      case FieldKind::Vec3:
        v = FieldValue(Vec3{1.0f * k, 2.0f * k, 3.0f * k});
        break;
      case FieldKind::Color:
        v = FieldValue(Color{0.01f * k, 0.02f * k, 0.03f * k, 1});
        break;
      default:
        FAIL() << "unexpected field kind for " << f.name;
    }
    f.set(*ps, v);
    written.push_back(v);
  }
  // Reading starts after the last write; checking inside the first loop would miss a later field
  // overwriting an earlier one.
  for (size_t i = 0; i < ti->fields.size(); ++i)
    EXPECT_EQ(ti->fields[i].get(*ps), written[i]) << ti->fields[i].name;
  for (const char* op : {"play", "stop", "clear"}) EXPECT_NE(ti->op(op), nullptr) << op;
}

}  // namespace
}  // namespace ft::test
