// A store that can be read but not written (a full disk, a read-only folder) is not a damaged
// store: it opens with its values, says why nothing is saved, and the file stays as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include "core/prefs.h"
#include "file_size_limit.h"
#include "prefs_test_support.h"

namespace ft {
namespace {

using prefs_test::FileSizeLimit;
using prefs_test::readFile;
using prefs_test::TempDir;
using testing::HasSubstr;
namespace fs = std::filesystem;

// Stands in for a read-only folder whoever runs the tests (permissions do not stop root): the
// default file layer refuses to open anything for writing, as a read-only mount does.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "ft-read-only";
    vfs_.pAppData = real_;
    vfs_.xOpen = &open;
    vfs_.xDelete = &remove;
    vfs_.xAccess = &access;
    vfs_.xGetLastError = &lastError;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~ReadOnlyFolder() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  static sqlite3_vfs* realOf(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }
  static int open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* out) {
    if (name != nullptr && (flags & SQLITE_OPEN_READWRITE) != 0) {
      f->pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
    return realOf(v)->xOpen(realOf(v), name, f, flags, out);
  }
  static int remove(sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; }
  static int access(sqlite3_vfs* v, const char* name, int flags, int* out) {
    int rc = realOf(v)->xAccess(realOf(v), name, flags, out);
    if (flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
  }
  static int lastError(sqlite3_vfs*, int, char*) { return EROFS; }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

struct UnwritableCase {
  const char* name;
  const char* says;
  std::function<std::unique_ptr<void, void (*)(void*)>()> make;  // holds the condition
};

template <class T>
std::unique_ptr<void, void (*)(void*)> hold(T* condition) {
  return {condition, [](void* p) { delete static_cast<T*>(p); }};
}

const UnwritableCase kCases[] = {
    {"FullDisk", "the disk is full", [] { return hold(new FileSizeLimit(4096)); }},
    {"ReadOnlyFolder", "the folder is read-only", [] { return hold(new ReadOnlyFolder()); }},
};

class PrefsUnwritable : public testing::TestWithParam<UnwritableCase> {};

TEST_P(PrefsUnwritable, OpensWithTheStoredValuesSaysWhyAndKeepsTheFile) {
  TempDir dir;
  const std::string path = (dir / "progress.sqlite").string();
  openSqlitePrefs(path)->setInt("Level", 4);
  const auto before = readFile(path);
  ASSERT_TRUE(before);
  const std::string why = "cannot write the progress store at " + path + ": " + GetParam().says;
  {
    auto condition = GetParam().make();
    std::unique_ptr<PrefsStore> prefs;
    ASSERT_NO_THROW(prefs = openSqlitePrefs(path));
    EXPECT_EQ(prefs->getInt("Level"), 4);
    EXPECT_EQ(prefs->writeProblem(), why);
    try {
      prefs->setInt("Level", 5);
      ADD_FAILURE() << "the write reported success";
    } catch (const PrefsError& e) {
      EXPECT_EQ(std::string(e.what()), why);
    }
    EXPECT_EQ(prefs->getInt("Level"), 5);  // the game plays on with it
  }
  EXPECT_EQ(readFile(path), before);
  auto again = openSqlitePrefs(path);  // once there is room again, all is as it was
  EXPECT_EQ(again->getInt("Level"), 4);
  EXPECT_EQ(again->writeProblem(), "");
  again->setInt("Level", 6);
  EXPECT_EQ(openSqlitePrefs(path)->getInt("Level"), 6);
}

TEST_P(PrefsUnwritable, WithoutAStoreYetStartsEmptyAndSaysWhy) {
  TempDir dir;
  const std::string path = (dir / "progress.sqlite").string();
  auto condition = GetParam().make();
  std::unique_ptr<PrefsStore> prefs;
  ASSERT_NO_THROW(prefs = openSqlitePrefs(path));
  EXPECT_FALSE(prefs->hasKey("Level"));
  EXPECT_THAT(prefs->writeProblem(), HasSubstr(GetParam().says));
  EXPECT_THROW(prefs->setInt("Level", 1), PrefsError);
}

TEST_P(PrefsUnwritable, HeldValuesAreSavedByTheFirstWriteThatLands) {
  TempDir dir;
  const std::string path = (dir / "progress.sqlite").string();
  openSqlitePrefs(path)->setInt("Level", 4);
  auto condition = GetParam().make();
  auto prefs = openSqlitePrefs(path);
  EXPECT_THROW(prefs->setInt("Level", 5), PrefsError);
  EXPECT_THROW(prefs->setInt("Coins", 7), PrefsError);
  condition.reset();

  prefs->setInt("Sound", 1);
  EXPECT_EQ(prefs->writeProblem(), "");
  EXPECT_EQ(prefs->getInt("Level"), 5);  // the file's older value does not come back
  prefs.reset();
  auto reopened = openSqlitePrefs(path);
  EXPECT_EQ(reopened->getInt("Level"), 5);
  EXPECT_EQ(reopened->getInt("Coins"), 7);
  EXPECT_EQ(reopened->getInt("Sound"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PrefsUnwritable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UnwritableCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace ft
