// The notice that progress is not being saved: once when writes start failing, whatever the
// number of failed writes, and once when one lands again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prefs.h"
#include "platform_fixture.h"

namespace ft {
namespace {

using test::PlatformWorld;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A store whose writes fail with `problem` while it is set, as the file store's do.
class FlakyPrefs final : public PrefsStore {
 public:
  std::string problem;

  int getInt(std::string_view key) const override { return memory_->getInt(key); }
  void setInt(std::string_view key, int value) override {
    memory_->setInt(key, value);
    last_ = problem;
    if (!problem.empty()) throw PrefsError(problem);
  }
  bool hasKey(std::string_view key) const override { return memory_->hasKey(key); }
  std::string writeProblem() const override { return last_; }

 private:
  std::unique_ptr<PrefsStore> memory_ = makeMemoryPrefs();
  std::string last_;
};

struct SaveWorld : PlatformWorld {
  FlakyPrefs* prefs = nullptr;
  SaveWorld() {
    auto p = std::make_unique<FlakyPrefs>();
    prefs = p.get();
    world.setPrefs(std::move(p));
  }
  // A frame in which the game writes, as a round does when it ends.
  void writeFrame(int value) {
    Prefs::setInt("LEVEL_NUMBER", value);
    frames(1);
  }
  std::vector<std::string> notices() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.starts_with("notice: ")) out.push_back(l);
    return out;
  }
};

TEST(SaveNotice, SaysOnceThatProgressIsNotSavedAndOnceThatItIsAgain) {
  SaveWorld w;
  w.writeFrame(1);
  EXPECT_THAT(w.notices(), ElementsAre());

  w.prefs->problem =
      "cannot write the progress store at /tmp/a: b/progress.sqlite: the disk is full";
  for (int i = 2; i < 10; ++i) w.writeFrame(i);
  w.frames(600);  // long after the notice has gone, still failing: nothing more
  const char* notSaved = "notice: Progress is not being saved: the disk is full";
  EXPECT_THAT(w.notices(), ElementsAre(notSaved));
  EXPECT_EQ(Prefs::getInt("LEVEL_NUMBER"), 9);

  w.prefs->problem.clear();
  w.writeFrame(10);
  w.writeFrame(11);
  const char* savedAgain = "notice: Progress is saved again";
  EXPECT_THAT(w.notices(), ElementsAre(notSaved, savedAgain));
  ASSERT_NE(w.platform->notices().current(), nullptr);
  EXPECT_EQ(w.platform->notices().current()->text, "Progress is saved again");

  w.prefs->problem = "cannot write the progress store at /p: the folder is read-only";
  w.writeFrame(12);
  EXPECT_THAT(w.notices(),
              ElementsAre(notSaved, savedAgain,
                          "notice: Progress is not being saved: the folder is read-only"));
}

TEST(SaveNotice, OnlyTheStoreWordsAboutThePlaceReachTheScreen) {
  struct Case {
    std::string problem;
    std::string notice;
  } cases[] = {
      {"cannot write the progress store at /home/x/p.sqlite: the file is read-only",
       "Progress is not being saved: the file is read-only"},
      // Anything else (a lock, a removed file) names the path and SQLite's words: log only.
      {"prefs store '/home/x/p.sqlite': cannot write 'Level': database is locked",
       "Progress is not being saved"},
      {"cannot write the progress store at ", "Progress is not being saved"},
  };
  for (const Case& c : cases) {
    SaveWorld w;
    w.prefs->problem = c.problem;
    w.writeFrame(1);
    EXPECT_THAT(w.notices(), ElementsAreArray({"notice: " + c.notice})) << c.problem;
  }
}

}  // namespace
}  // namespace ft
