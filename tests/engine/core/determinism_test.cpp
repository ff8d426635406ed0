// The same seed gives the same run; another seed gives another.
#include <gtest/gtest.h>

#include "fixture_scenes.h"

namespace ft::test {
namespace {

// Fifty objects turn, move forward and sometimes destroy themselves over 600 frames, and the
// positions of those left are compared between runs. The world is reseeded before it holds any
// object, so the first draw already follows the seed.
class Wanderer : public Behaviour {
 public:
  void Start() override { startRoutine(turn()); }
  void Update() override {
    transform().translate(transform().forward() * Time::deltaTime() * 2.0f);
  }
  Routine turn() {
    co_await wait(Random::range(0.1f, 0.5f));
    transform().rotate({0, static_cast<float>(Random::range(-90, 91)), 0});
    // One turn in ten on average ends in destruction, so the number of survivors varies with the
    // seed too.
    if (Random::range(0, 10) == 0) world().destroy(gameObject());
    startRoutine(turn());
  }
};

std::vector<Vec3> runWithSeed(uint64_t seed) {
  World w;
  w.random().reseed(seed);
  for (int i = 0; i < 50; ++i) w.createObject("w").addComponent<Wanderer>();
  frames(w, 600);
  std::vector<Vec3> out;
  for (GameObject* o : w.objects()) out.push_back(o->transform().position());
  return out;
}

TEST(Determinism, SameSeedSameRunOtherSeedOtherRun) {
  auto a = runWithSeed(7), b = runWithSeed(7), c = runWithSeed(8);
  // Two empty results would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);  // bit for bit
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace ft::test
