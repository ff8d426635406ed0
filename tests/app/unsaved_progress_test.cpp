// A whole game whose progress store stops taking writes mid-run (the disk fills): the rounds
// go on with the levels held in memory, the player is told once, and the first write that
// lands again puts every held value in the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../engine/prefs/file_size_limit.h"
#include "autoplay.h"
#include "core/prefs.h"
#include "harness/runtime.h"
#include "register.h"
#include "shell/progress_keys.h"

namespace ft {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* const kProgressKeys[] = {keys::LEVEL_NUMBER,      keys::GLASS_LEVEL_NUMBER,
                                     keys::COOK_LEVEL_NUMBER, keys::TOW_LEVEL_NUMBER,
                                     keys::LOAD_SCENE_NUMBER, keys::DISPLAY_LEVEL_NUMBER};

using Values = std::map<std::string, int>;

Values progressOf(const PrefsStore& prefs) {
  Values v;
  for (const char* k : kProgressKeys) v[k] = prefs.getInt(k);
  return v;
}

struct AutoplayedGame {
  std::string path;
  Runtime rt;
  std::vector<std::string> outcomes;

  explicit AutoplayedGame(std::string prefsPath) : path(std::move(prefsPath)), rt(options(path)) {
    installAutoplay(rt.world(), {.print = [this](const std::string& l) { outcomes.push_back(l); }});
    rt.open("Loading");
  }
  static RuntimeOptions options(const std::string& prefsPath) {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.prefsPath = prefsPath;
    o.registerTypes = registerGameTypes;
    o.ads = RuntimeOptions::Ads::Simulated;  // as the app runs: ads show between rounds
    return o;
  }
  // Plays until `n` more rounds have ended and their dialogs led back to the loading screen
  // (the round's writes are done then); false when they did not within the time.
  bool playRounds(size_t n) {
    const size_t until = outcomes.size() + n;
    return rt.until([&] { return outcomes.size() >= until && rt.world().sceneName() == "Loading"; },
                    400.0 * n);
  }
  size_t noticesSaying(const std::string& text) { return rt.countLogged("notice: " + text); }
};

TEST(UnsavedProgress, AFullDiskMidRunKeepsTheLevelsInMemoryAndTheFileGetsThemLater) {
  const fs::path dir = fs::temp_directory_path() / ("ft_unsaved_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  AutoplayedGame game((dir / "progress.sqlite").string());
  ASSERT_TRUE(game.playRounds(1));
  const Values saved = progressOf(*openSqlitePrefs(game.path));
  ASSERT_EQ(saved, progressOf(game.rt.world().prefs())) << "every write landed so far";
  ASSERT_EQ(saved.at(keys::LEVEL_NUMBER), 1);

  const char* notSaved = "Progress is not being saved: the disk is full";
  Values held;
  {
    prefs_test::FileSizeLimit full(4096);  // the log beside the store cannot grow
    ASSERT_TRUE(game.playRounds(4)) << "the game plays on";
    EXPECT_EQ(game.noticesSaying(notSaved), 1u);
    held = progressOf(game.rt.world().prefs());
    EXPECT_EQ(held[keys::DISPLAY_LEVEL_NUMBER], saved.at(keys::DISPLAY_LEVEL_NUMBER) + 4)
        << "each round's level counts, saved or not";
    EXPECT_EQ(held[keys::LEVEL_NUMBER], saved.at(keys::LEVEL_NUMBER) + 1) << "the run went round";
    EXPECT_THAT(game.rt.world().prefs().writeProblem(), HasSubstr("the disk is full"));
  }
  // Nothing reached the file while the disk was full.
  EXPECT_EQ(progressOf(*openSqlitePrefs(game.path)), saved);
  EXPECT_EQ(game.noticesSaying("Progress is saved again"), 0u);

  ASSERT_TRUE(game.playRounds(1));
  EXPECT_EQ(game.rt.world().prefs().writeProblem(), "");
  EXPECT_EQ(game.noticesSaying("Progress is saved again"), 1u);
  EXPECT_EQ(game.noticesSaying(notSaved), 1u);
  const Values now = progressOf(game.rt.world().prefs());
  EXPECT_EQ(progressOf(*openSqlitePrefs(game.path)), now);
  for (const auto& [key, value] : held) EXPECT_GE(now.at(key), value) << key;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ft
