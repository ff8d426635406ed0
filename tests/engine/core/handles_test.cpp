// Handles read empty once their target is gone, whenever they were taken: the shared
// flag is only made with the first handle, so a handle taken late must still see the
// end, and one that outlives its target must not read freed memory (the sanitizer
// build runs these).
#include <gtest/gtest.h>

#include <memory>

#include "core/game_object.h"
#include "core/world.h"

namespace ft::test {
namespace {

TEST(Handles, ReadEmptyAfterTheEndWhetherTakenBeforeOrAfterIt) {
  enum class Taken { Before, AfterTheKill, Never };
  for (Taken when : {Taken::Before, Taken::AfterTheKill, Taken::Never}) {
    SCOPED_TRACE(static_cast<int>(when));
    auto token = std::make_unique<LifeToken>();
    WeakLife early;
    if (when == Taken::Before) {
      early = token->weak();
      EXPECT_TRUE(early.alive());
    }
    token->kill();
    EXPECT_FALSE(token->alive());
    WeakLife late = token->weak();
    EXPECT_FALSE(late.alive()) << "a handle taken after the end reads as alive";
    token.reset();  // the handles outlive the token
    EXPECT_FALSE(early.alive());
    EXPECT_FALSE(late.alive());
  }
}

TEST(Handles, AHandleTakenInOnDestroyReadsEmptyOnceTheObjectIsGone) {
  struct Keeper : Behaviour {
    Ref<GameObject>* out = nullptr;
    void OnDestroy() override { *out = &gameObject(); }
  };
  World world;
  world.logHub().setEcho(false);
  Ref<GameObject> kept;
  GameObject& o = world.createObject("x");
  o.addComponent<Keeper>()->out = &kept;
  world.destroy(o);
  world.step(1.0f / 60);
  EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace ft::test
