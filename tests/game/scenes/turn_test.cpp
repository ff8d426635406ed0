// The whole turn on the shipped scenes: from a fresh store the autoplayer plays every
// mini-game of the loading screen's list in order, twice over; a lost round is played
// again in the same mini-game, and after the last one the stored scene index wraps to
// the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "autoplay.h"
#include "harness/runtime.h"
#include "register.h"
#include "shell/loading_fill.h"
#include "shell/progress_keys.h"

namespace ft::test {
namespace {

struct Round {
  std::string scene;
  bool won = false;
};

// "autoplay: Glass level 2 won after 9.1 s of 60 s" -> {"Glass", true}
Round parseOutcome(const std::string& line) {
  const std::string head = "autoplay: ";
  const size_t sceneEnd = line.find(' ', head.size());
  Round r{line.substr(head.size(), sceneEnd - head.size())};
  r.won = line.find(" won after ") != std::string::npos;
  return r;
}

TEST(Turn, FreshStoreAutoplaysEveryMiniGameTwiceAndTheSceneIndexWraps) {
  RuntimeOptions o;
  o.assets = FT_SOURCE_ASSETS;
  o.seed = 5;
  o.ads = RuntimeOptions::Ads::Simulated;
  o.registerTypes = registerGameTypes;
  Runtime rt(o);
  World& w = rt.world();

  std::vector<std::string> lines;
  installAutoplay(w, {.print = [&](const std::string& l) { lines.push_back(l); }, .mistakes = 0.3});
  // Each mini-game opened, with the scene index stored when it opened.
  std::vector<std::pair<std::string, int>> opened;
  std::vector<std::string> list;
  w.onSceneLoaded([&](const std::string& name) {
    if (name == "Loading") {
      if (list.empty()) list = rt.get<Loading_Fill>("Loading")->All_Scene_name;
      return;
    }
    opened.emplace_back(name, w.prefs().getInt(keys::LOAD_SCENE_NUMBER));
  });

  ASSERT_FALSE(w.prefs().hasKey(keys::LOAD_SCENE_NUMBER));
  rt.open("Loading");
  ASSERT_GE(list.size(), 2u);
  const size_t wanted = 2 * list.size();
  std::vector<Round> rounds;
  auto wins = [&] {
    int n = 0;
    for (const std::string& l : lines)
      if (l.find(" won after ") != std::string::npos) ++n;
    return n;
  };
  // Every round ends within its clock; this bounds the run, losses included.
  ASSERT_TRUE(rt.until([&] { return wins() == static_cast<int>(wanted); }, 120.0 * 3 * wanted))
      << lines.size() << " rounds, last: " << (lines.empty() ? "" : lines.back());
  // The last win's dialog leads through the loading screen to the first game again.
  ASSERT_TRUE(rt.until([&] { return opened.size() > lines.size(); }, 30));

  for (const std::string& l : lines) rounds.push_back(parseOutcome(l));
  ASSERT_EQ(opened.size(), rounds.size() + 1);
  // The mistakes make at least one round a loss, so a replay is on the path too.
  ASSERT_TRUE(std::any_of(rounds.begin(), rounds.end(), [](const Round& r) { return !r.won; }))
      << "no round was lost under this seed; pick a seed that loses one";
  size_t turnPos = 0;  // the index in the list of the game to be played next
  for (size_t i = 0; i < rounds.size(); ++i) {
    SCOPED_TRACE("round " + std::to_string(i + 1) + ": " + lines[i]);
    EXPECT_EQ(opened[i].first, list[turnPos]);
    EXPECT_EQ(rounds[i].scene, list[turnPos]);
    // The index a game opens under: its own place in the list, 0 again after the wrap
    // (the first game of the first turn opens on the absent key, which reads 0).
    EXPECT_EQ(opened[i].second, static_cast<int>(turnPos));
    if (rounds[i].won) turnPos = (turnPos + 1) % list.size();
  }
  EXPECT_EQ(opened.back(), std::make_pair(list[0], 0));
  // Two levels of each game were won, and each game's own level key shows it.
  for (const char* key : {keys::LEVEL_NUMBER, keys::GLASS_LEVEL_NUMBER, keys::COOK_LEVEL_NUMBER,
                          keys::TOW_LEVEL_NUMBER})
    EXPECT_EQ(w.prefs().getInt(key), 2) << key;
}

}  // namespace
}  // namespace ft::test
