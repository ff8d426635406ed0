// The shared autoplay base on the fixture tug round: the outcome line it prints for the
// level stored when the round began, whatever a damaged store holds there.
#include <climits>
#include <string>
#include <vector>

#include "round/round_autoplay.h"
#include "round_fixture.h"

namespace ft::test {
namespace {

// Starts the round at once and loses it on the first running frame.
class LosingAutoplay : public RoundAutoplay {
 public:
  LosingAutoplay(World& w, AutoplayConfig c) : RoundAutoplay(w, std::move(c), "TugRound") {}

 protected:
  RoundManager* manager() override { return TugWar_GameManager::instance.get(); }
  const char* startOperation() const override { return "BT_TAP_TO_Start"; }
  void pressStart(RoundManager& m) override { m.IS_GAME_RUNNING = true; }
  void play(RoundManager& m) override { m.GameOver(); }
};

TEST(RoundAutoplay, PrintsTheStoredLevelPlusOneWithoutOverflow) {
  struct Case {
    int stored;
    const char* line;
  };
  const Case cases[] = {
      {0, "autoplay: TugRound level 1 lost"},
      {4, "autoplay: TugRound level 5 lost"},
      {INT_MAX, "autoplay: TugRound level 2147483648 lost"},
      {-2, "autoplay: TugRound level 1 lost"},
      {INT_MIN, "autoplay: TugRound level 1 lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    RoundRun r;
    std::vector<std::string> lines;
    installRoundAutoplay<LosingAutoplay>(
        r.rt.world(), {.print = [&](const std::string& l) { lines.push_back(l); }});
    r.setPref(kTug.levelKey, c.stored);
    r.openRound(kTug.scene);
    ASSERT_TRUE(r.rt.until([&] { return !lines.empty(); }, 5));
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
  }
}

}  // namespace
}  // namespace ft::test
