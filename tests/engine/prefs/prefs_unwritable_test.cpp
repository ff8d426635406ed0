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
  // Copies the default file layer and replaces a few of its entry points. The real layer must be
  // looked up before registration, because the final argument 1 makes this copy the default that
  // later connections pick up.
  ReadOnlyFolder() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "ft-read-only";
    // Lets the static callbacks find the real layer. They pass that layer its own pointer, not
    // this copy, so it still sees its own pAppData.
    vfs_.pAppData = real_;
    vfs_.xOpen = &open;
    vfs_.xDelete = &remove;
    vfs_.xAccess = &access;
    vfs_.xGetLastError = &lastError;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Makes the real layer the default again for connections opened later.
  ~ReadOnlyFolder() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite holds the address of vfs_ while it is registered, so the object must stay in one place.
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  static sqlite3_vfs* realOf(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }
  // Refuses named files requested for reading and writing; read-only opens and unnamed temporary
  // files go through. Clearing pMethods tells SQLite that there is no open file to close.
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
  // The system error SQLite records beside its own result code; EROFS is what marks the failure as
  // a read-only file system.
  static int lastError(sqlite3_vfs*, int, char*) { return EROFS; }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

// Stands in for a folder whose file system is remounted read-only during play: files the store
// opened before still read, but from turnReadOnly() on every write, truncation and sync fails
// with EROFS, as it does on such a mount.
class ReadOnlyRemount {
 public:
  // Wraps the default layer instead of replacing its calls outright. SQLite allocates szOsFile
  // bytes per open file, so the size must cover the File header plus the real layer's object
  // behind it. pAppData points to this object, which gives the callbacks both the real layer and
  // the flag.
  ReadOnlyRemount() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "ft-remount";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &open;
    vfs_.xGetLastError = &lastError;
    vfs_.xAccess = &access;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~ReadOnlyRemount() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  ReadOnlyRemount(const ReadOnlyRemount&) = delete;
  ReadOnlyRemount& operator=(const ReadOnlyRemount&) = delete;

  // Takes effect on files that are already open, since the flag is looked up again at each write,
  // truncation and sync.
  void turnReadOnly() { readOnly_ = true; }
  void turnWritable() { readOnly_ = false; }

 private:
  // Our header, then the real file layer's own file object.
  struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer that is cast back to File.
    // With 8-byte pointers File takes 16 bytes, so the real layer's object begins at offset 16.
    sqlite3_file base;
    ReadOnlyRemount* mount;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
  static sqlite3_file* real(sqlite3_file* f) { return of(f).real(); }
  // The real file's own method table. Going through f->pMethods instead would call these wrappers
  // again without end.
  static const sqlite3_io_methods& methods(sqlite3_file* f) { return *real(f)->pMethods; }
  static bool refused(sqlite3_file* f) { return of(f).mount->readOnly_; }

  // Opens the real file in the space behind the header. If the real layer leaves its pMethods
  // null, the wrapper does the same, so SQLite will not try to close it. Otherwise the file is
  // wrapped even when rc reports an error, because SQLite then still calls xClose.
  static int open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* mount = static_cast<ReadOnlyRemount*>(v->pAppData);
    File& file = of(f);
    file.mount = mount;
    const int rc = mount->real_->xOpen(mount->real_, name, file.real(), flags, out);
    if (file.real()->pMethods == nullptr) {
      f->pMethods = nullptr;
      return rc;
    }
    // One table serves all files of this mount; each open fills it again with the same wrappers.
    // Each wrapper swaps in the real file object before forwarding, since the real methods cannot
    // work on the File header.
    mount->io_ = *file.real()->pMethods;
    mount->io_.xClose = &close;
    mount->io_.xRead = &read;
    mount->io_.xWrite = &write;
    mount->io_.xTruncate = &truncate;
    mount->io_.xSync = &sync;
    mount->io_.xFileSize = &fileSize;
    mount->io_.xLock = &lock;
    mount->io_.xUnlock = &unlock;
    mount->io_.xCheckReservedLock = &checkReservedLock;
    mount->io_.xFileControl = &fileControl;
    mount->io_.xSectorSize = &sectorSize;
    mount->io_.xDeviceCharacteristics = &deviceCharacteristics;
    // These four belong to version 2 of the method table and are what WAL mode uses for its shared
    // index.
    mount->io_.xShmMap = &shmMap;
    mount->io_.xShmLock = &shmLock;
    mount->io_.xShmBarrier = &shmBarrier;
    mount->io_.xShmUnmap = &shmUnmap;
    mount->io_.iVersion = 2;  // no memory-mapped reads: every byte goes through xRead/xWrite
    f->pMethods = &mount->io_;
    return rc;
  }
  static int close(sqlite3_file* f) { return methods(f).xClose(real(f)); }
  static int read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
    return methods(f).xRead(real(f), b, n, at);
  }
  // Refuses before the real layer is reached, so a failed write leaves no partial bytes behind.
  static int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
    return refused(f) ? SQLITE_IOERR_WRITE : methods(f).xWrite(real(f), b, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    return refused(f) ? SQLITE_IOERR_TRUNCATE : methods(f).xTruncate(real(f), size);
  }
  static int sync(sqlite3_file* f, int flags) {
    return refused(f) ? SQLITE_IOERR_FSYNC : methods(f).xSync(real(f), flags);
  }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return methods(f).xFileSize(real(f), size);
  }
  // Locks are passed on even when read-only, so reads under a lock continue to work.
  static int lock(sqlite3_file* f, int level) { return methods(f).xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) { return methods(f).xUnlock(real(f), level); }
  static int checkReservedLock(sqlite3_file* f, int* out) {
    return methods(f).xCheckReservedLock(real(f), out);
  }
  static int fileControl(sqlite3_file* f, int op, void* arg) {
    return methods(f).xFileControl(real(f), op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return methods(f).xSectorSize(real(f)); }
  static int deviceCharacteristics(sqlite3_file* f) {
    return methods(f).xDeviceCharacteristics(real(f));
  }
  // Not refused either: the shared index remains available for reading the log after the switch.
  static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return methods(f).xShmMap(real(f), region, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return methods(f).xShmLock(real(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { methods(f).xShmBarrier(real(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return methods(f).xShmUnmap(real(f), deleteFlag);
  }
  // Neither errno nor access(2) is kept from a read-only mount, whoever asks.
  static int access(sqlite3_vfs* v, const char* name, int flags, int* out) {
    auto* mount = static_cast<ReadOnlyRemount*>(v->pAppData);
    const int rc = mount->real_->xAccess(mount->real_, name, flags, out);
    if (flags == SQLITE_ACCESS_READWRITE && mount->readOnly_) *out = 0;
    return rc;
  }
  static int lastError(sqlite3_vfs* v, int, char*) {
    return static_cast<ReadOnlyRemount*>(v->pAppData)->readOnly_ ? EROFS : 0;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  // Open files point to this table, so the mount must outlive them.
  sqlite3_io_methods io_{};
  bool readOnly_ = false;
};

struct UnwritableCase {
  const char* name;
  // The reason expected at the end of the store's message, after the path.
  const char* says;
  std::function<std::unique_ptr<void, void (*)(void*)>()> make;  // holds the condition
};

// Hides the condition's type so that one table can hold different kinds. The deleter casts back to
// T, so destroying the pointer runs the right destructor and ends the condition.
template <class T>
std::unique_ptr<void, void (*)(void*)> hold(T* condition) {
  return {condition, [](void* p) { delete static_cast<T*>(p); }};
}

// The conditions are made inside lambdas, so they begin when a test calls make, not when this
// table is initialised.
const UnwritableCase kCases[] = {
    {"FullDisk", "the disk is full", [] { return hold(new FileSizeLimit(4096)); }},
    {"ReadOnlyFolder", "the folder is read-only", [] { return hold(new ReadOnlyFolder()); }},
};

class PrefsUnwritable : public testing::TestWithParam<UnwritableCase> {};

// Fills the store normally, reopens it under the condition and compares the file's bytes
// afterwards. Opening must succeed with a reason already set, before any write has been tried.
TEST_P(PrefsUnwritable, OpensWithTheStoredValuesSaysWhyAndKeepsTheFile) {
  TempDir dir;
  const std::string path = (dir / "progress.sqlite").string();
  openSqlitePrefs(path)->setInt("Level", 4);
  const auto before = readFile(path);
  ASSERT_TRUE(before);
  const std::string why = "cannot write the progress store at " + path + ": " + GetParam().says;
  {
    auto condition = GetParam().make();
    // Declared after condition and so destroyed before it: closing the store also happens while
    // writing is impossible, and the comparison below covers that step too.
    std::unique_ptr<PrefsStore> prefs;
    ASSERT_NO_THROW(prefs = openSqlitePrefs(path));
    EXPECT_EQ(prefs->getInt("Level"), 4);
    EXPECT_EQ(prefs->writeProblem(), why);
    try {
      prefs->setInt("Level", 5);
      // Records the failure without returning, so the remaining checks still run.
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

// The condition begins before any file exists. The store must still open, empty, and give its
// reason at once instead of at the first write.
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

// Holds one changed key and one new key, then ends the condition while the same store stays open.
// A single later write to a third key must carry both with it.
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
  // Closes the store, so the reopened one has nothing but the file to read from.
  prefs.reset();
  auto reopened = openSqlitePrefs(path);
  EXPECT_EQ(reopened->getInt("Level"), 5);
  EXPECT_EQ(reopened->getInt("Coins"), 7);
  EXPECT_EQ(reopened->getInt("Sound"), 1);
}

// Here the store opens normally and has saved a value before writing becomes impossible, whereas
// the parameterised tests set the condition before opening.
TEST(PrefsUnwritableInPlay, AFolderTurnedReadOnlyKeepsTheWritesAndTheNextWriteThatLandsSavesThem) {
  TempDir dir;
  const std::string path = (dir / "progress.sqlite").string();
  // Must exist before the store is opened, because a connection takes the default file layer at
  // that moment. Being declared earlier, it also outlives both stores.
  ReadOnlyRemount mount;
  auto prefs = openSqlitePrefs(path);
  prefs->setInt("Level", 1);
  mount.turnReadOnly();
  try {
    prefs->setInt("Level", 2);
    ADD_FAILURE() << "the write reported success";
  } catch (const PrefsError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot write the progress store at " + path + ": the folder is read-only");
  }
  // A second refused write, to a new key, shows that held values add up and that the first is not
  // dropped.
  EXPECT_THROW(prefs->setInt("Coins", 3), PrefsError);
  EXPECT_EQ(prefs->getInt("Level"), 2);
  EXPECT_EQ(prefs->getInt("Coins"), 3);
  mount.turnWritable();

  prefs->setInt("Sound", 1);
  EXPECT_EQ(prefs->writeProblem(), "");
  prefs.reset();
  // Still goes through the mount, which is writable again by now.
  auto reopened = openSqlitePrefs(path);
  EXPECT_EQ(reopened->getInt("Level"), 2);
  EXPECT_EQ(reopened->getInt("Coins"), 3);
  EXPECT_EQ(reopened->getInt("Sound"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PrefsUnwritable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UnwritableCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace ft
