/*
 * Exercises the preference stores through the PrefsStore interface: first the behaviour shared by
 * the memory and SQLite kinds, then what the SQLite one does with its file, and last how the
 * default path follows the environment. Tables of cases carry lambdas that build or spoil a file
 * inside a fresh TempDir; the test body then opens a store on it and checks values, error text and
 * the bytes left behind. RawDb gives a second view of the file that does not pass through the
 * store. Persistence checks close the first store before reopening, so that values can come from
 * disk alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <type_traits>

#include "core/prefs.h"
#include "file_size_limit.h"
#include "prefs_test_support.h"

namespace ft {
namespace {

using prefs_test::FileSizeLimit;
using prefs_test::RawDb;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;
using testing::HasSubstr;
namespace fs = std::filesystem;

// A key with the value written under it and expected back from it.
struct Sample {
  std::string key;
  int value;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for both the writing and the checking helper.
const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = {
      {"Level", 3},
      {"level", -7},  // keys are case-sensitive
      {"Level ", 9},  // and a trailing space makes another key
      {"Sound", 0},   // a stored 0 is present, not absent
      {"Negative", -1},
      {"Min", INT_MIN},
      {"Max", INT_MAX},
      {"x'); DROP TABLE prefs; --", 11},  // must reach SQLite as a bound value
      {"Glass \"row\" \xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xE2\x9C\x93", 42},
  };
  return all;
}

// Table rows name their own test cases, and failures print that name rather than raw bytes.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& row) {
  // GoogleTest appends this to the test name, so within a suite the names must be unique,
  // non-empty and made of plain letters and digits.
  return row.param.name;
}

// GoogleTest finds this overload by argument-dependent lookup. The constraint limits it to structs
// whose name member is a const char*, so Sample, which has no such member, keeps the default
// printing.
template <class Case>
requires std::is_same_v<decltype(Case::name), const char*>
void PrintTo(const Case& row, std::ostream* out) {
  *out << row.name;
}

// Writes everything before anything is checked. A store that folded case or trimmed spaces would
// let a later row overwrite an earlier one: "Level" would then read -7 or 9 instead of 3.
void writeSamples(PrefsStore& prefs) {
  for (const auto& s : samples()) prefs.setInt(s.key, s.value);
}

// Checks presence apart from value, because getInt gives 0 for an absent key too: for "Sound",
// whose stored value is 0, getInt alone could not tell a lost row from a kept one.
void expectSamples(const PrefsStore& prefs) {
  for (const auto& s : samples()) {
    EXPECT_TRUE(prefs.hasKey(s.key)) << s.key;
    EXPECT_EQ(prefs.getInt(s.key), s.value) << s.key;
  }
}

// --- The contract both stores keep ------------------------------------------------------------

struct StoreKind {
  const char* name;
  // Receives the test's folder so that a file-backed kind can place its file there; the memory
  // kind ignores it.
  std::function<std::unique_ptr<PrefsStore>(const TempDir&)> open;
};

// Runs each contract test once per StoreKind. The stores are locals of the test bodies, so they
// are destroyed before dir_ removes the folder under them.
class PrefsContract : public testing::TestWithParam<StoreKind> {
 protected:
  // Uses one fixed file name for the SQLite kind, so a second call within a test would open the
  // same file again.
  std::unique_ptr<PrefsStore> open() { return GetParam().open(dir_); }
  TempDir dir_;
};

// Reads before asking hasKey, which shows that a read does not create the key.
TEST_P(PrefsContract, AbsentKeysReadZero) {
  auto prefs = open();
  EXPECT_EQ(prefs->getInt("Level"), 0);
  EXPECT_FALSE(prefs->hasKey("Level"));
  prefs->setInt("Level", 5);
  // Near misses of the stored "Level": a prefix, a longer word, another case and the empty key.
  // Asking for the empty key must answer "absent" rather than throw, although writing it is
  // refused.
  for (const char* near : {"Leve", "Levels", "LEVEL", ""}) {
    EXPECT_EQ(prefs->getInt(near), 0) << near;
    EXPECT_FALSE(prefs->hasKey(near)) << near;
  }
}

TEST_P(PrefsContract, KeepsEachValueUnderItsOwnKey) {
  auto prefs = open();
  writeSamples(*prefs);
  expectSamples(*prefs);
}

TEST_P(PrefsContract, LaterWriteReplacesEarlier) {
  auto prefs = open();
  // The order matters: 0 directly after 5 shows that writing zero replaces the value and does not
  // remove the key, and the two int limits follow each other so that the value swings across the
  // whole range.
  for (int value : {5, 0, INT_MIN, INT_MAX, -1}) {
    prefs->setInt("Level", value);
    EXPECT_EQ(prefs->getInt("Level"), value);
    EXPECT_TRUE(prefs->hasKey("Level"));
  }
}

TEST_P(PrefsContract, RefusesInvalidKeys) {
  auto prefs = open();
  // The explicit length 3 keeps the NUL and the "b" in the key. Built from the literal alone, the
  // view would stop at the NUL and become the valid key "a".
  for (std::string_view key : {std::string_view(""), std::string_view("a\0b", 3)}) {
    // Reports the key's size because the keys themselves would print as nothing or with a raw NUL.
    EXPECT_THROW(prefs->setInt(key, 1), PrefsError) << "key of " << key.size() << " bytes";
    EXPECT_FALSE(prefs->hasKey(key));
  }
  EXPECT_FALSE(prefs->hasKey("a"));  // not truncated at the NUL and stored
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsContract,
    testing::Values(StoreKind{"Memory", [](const TempDir&) { return makeMemoryPrefs(); }},
                    StoreKind{"Sqlite",
                              [](const TempDir& dir) {
                                // Keeps the file inside the fixture's folder, so nothing is shared
                                // between tests and nothing remains afterwards.
                                return openSqlitePrefs((dir / "progress.sqlite").string());
                              }}),
    caseName<StoreKind>);

// --- The SQLite file --------------------------------------------------------------------------

class PrefsSqlite : public testing::Test {
 protected:
  // Must be declared before path_, whose initialiser uses it: members are initialised in
  // declaration order.
  TempDir dir_;
  std::string path_ = (dir_ / "progress.sqlite").string();
};

// Writes in an inner scope, whose end closes the store, then reads through a new one.
// "Overwritten" is set twice to show that the later value is the one that survives.
TEST_F(PrefsSqlite, ReopenKeepsEveryValue) {
  {
    auto prefs = openSqlitePrefs(path_);
    writeSamples(*prefs);
    prefs->setInt("Overwritten", 1);
    prefs->setInt("Overwritten", 2);
  }
  auto prefs = openSqlitePrefs(path_);
  expectSamples(*prefs);
  EXPECT_EQ(prefs->getInt("Overwritten"), 2);
  EXPECT_FALSE(prefs->hasKey("Never"));
  // The WAL setting is stored in the database file itself, so a separate connection reports it.
  // Comparing with a one-element vector also demands exactly one row.
  EXPECT_EQ(RawDb(path_).column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// Watches the file through a second connection while the store stays open. SQLite hides
// uncommitted changes from other connections, so a write put off until close would show here as an
// old value or no row.
TEST_F(PrefsSqlite, EachWriteIsCommittedWhenSetIntReturns) {
  auto prefs = openSqlitePrefs(path_);
  RawDb other(path_);
  for (int value : {1, 2, INT_MIN}) {
    prefs->setInt("Level", value);
    // The column comes back as text, hence to_string: INT_MIN is compared as "-2147483648". Each
    // call runs a new statement to its end, so it sees the latest commit instead of an older read
    // snapshot.
    EXPECT_EQ(other.column("SELECT value FROM prefs WHERE key = 'Level'"),
              std::vector<std::string>{std::to_string(value)});
  }
}

TEST_F(PrefsSqlite, CreatesMissingParentFolders) {
  const std::string nested = (dir_ / "a/b/c/progress.sqlite").string();
  // The temporary store dies at the end of the statement, so the file is closed before the next
  // line opens it again. None of a, b and c exists beforehand.
  openSqlitePrefs(nested)->setInt("Level", 4);
  EXPECT_EQ(openSqlitePrefs(nested)->getInt("Level"), 4);
}

// A write that does not reach the file must be reported; the game goes on with the value.
struct LostFileCase {
  const char* name;
  // Called while the store is open, with the store's path and the folder around it.
  std::function<void(const std::string& path, const TempDir& dir)> lose;
};

class PrefsLostFile : public testing::TestWithParam<LostFileCase> {};

// On POSIX an open descriptor outlives its directory entry, so a write after the loss could
// succeed on a file that nobody can open by that path. The test demands that the store notice
// this, throw, and still serve the new value from memory.
TEST_P(PrefsLostFile, WriteThrowsAndKeepsTheValueInMemory) {
  TempDir dir;
  const std::string path = (dir / "progress.sqlite").string();
  auto prefs = openSqlitePrefs(path);
  prefs->setInt("Level", 1);
  GetParam().lose(path, dir);
  try {
    prefs->setInt("Level", 2);
    // Returns from the test body, so the in-memory checks below run just when the write was
    // refused.
    FAIL() << "the write reported success";
  } catch (const PrefsError& e) {
    EXPECT_THAT(e.what(), HasSubstr(path));
    // The exception and the stored problem must carry the same text, so a caller can ask for the
    // reason later without having caught the exception.
    EXPECT_EQ(prefs->writeProblem(), e.what());
  }
  EXPECT_EQ(prefs->getInt("Level"), 2);
  EXPECT_THROW(prefs->setInt("Other", 3), PrefsError);  // still no file to write to
  EXPECT_EQ(prefs->getInt("Other"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Sqlite, PrefsLostFile,
    testing::Values(LostFileCase{"Removed",
                                 [](const std::string& path, const TempDir&) {
                                   for (const char* suffix : {"", "-wal", "-shm"}) {
                                     // Removing a file that does not exist returns false and does
                                     // not throw, so the loop works whether or not the log files
                                     // are present.
                                     fs::remove(path + suffix);
                                   }
                                 }},
                    LostFileCase{"Replaced",
                                 [](const std::string& path, const TempDir& dir) {
                                   const auto other = dir / "other.sqlite";
                                   // Closed at the end of the statement, so the file is complete
                                   // before it is moved. Its 99 differs from the 1 and 2 used by
                                   // the test: a store that went back to the path for its value
                                   // would be caught.
                                   openSqlitePrefs(other.string())->setInt("Level", 99);
                                   // Puts a valid store at the old path, so a check that a file
                                   // merely exists there would not reveal the loss. The first
                                   // store's log files stay where they are.
                                   fs::rename(other, path);
                                 }}),
    caseName<LostFileCase>);

// Follows two failed writes, one to an existing key and one to a new key, through to the write
// that succeeds. Both must stay readable meanwhile and reach the file together with the later one.
TEST_F(PrefsSqlite, FullDiskWritesAreKeptAndTheNextWriteThatLandsSavesThemAll) {
  auto prefs = openSqlitePrefs(path_);
  prefs->setInt("Level", 1);
  const std::string full = "cannot write the progress store at " + path_ + ": the disk is full";
  {
    // Every commit appends to the log, so no write can fit under its current size.
    FileSizeLimit limit(fs::file_size(path_ + "-wal"));
    try {
      prefs->setInt("Level", 2);
      FAIL() << "the write reported success";
    } catch (const PrefsError& e) {
      EXPECT_EQ(std::string(e.what()), full);
    }
    EXPECT_THROW(prefs->setInt("Fresh", 5), PrefsError);
    EXPECT_EQ(prefs->writeProblem(), full);
    EXPECT_EQ(prefs->getInt("Level"), 2);
    EXPECT_EQ(prefs->getInt("Fresh"), 5);
    // Nothing of the failed writes reached the file, not even part of them.
    auto other = openSqlitePrefs(path_);
    // A second store on the same path sees the last committed state: the old 1, and no "Fresh",
    // while the first store already answers 2 and 5.
    EXPECT_EQ(other->getInt("Level"), 1);
    EXPECT_FALSE(other->hasKey("Fresh"));
  }

  prefs->setInt("Other", 3);  // room again: this write carries the held ones with it
  EXPECT_EQ(prefs->writeProblem(), "");
  // Closes the store first, so the values below cannot come from what it held in memory.
  prefs.reset();
  auto reopened = openSqlitePrefs(path_);
  EXPECT_EQ(reopened->getInt("Level"), 2);
  EXPECT_EQ(reopened->getInt("Fresh"), 5);
  EXPECT_EQ(reopened->getInt("Other"), 3);
}

// --- Files that open as stores ----------------------------------------------------------------

struct AcceptedCase {
  const char* name;
  // Creates the file at the given path; the folder around it already exists.
  std::function<void(const fs::path&)> make;
  // What the store must hold after opening. When the map is empty, the loops check nothing and the
  // test rests on opening, on the added key and on the journal mode.
  std::map<std::string, int> values;
};

class PrefsAcceptedFile : public testing::TestWithParam<AcceptedCase> {};

// Checks the values twice: on the first open, and after a write and a reopen, so that neither
// adopting the file nor writing to it may lose old rows.
TEST_P(PrefsAcceptedFile, OpensWithItsValuesAndTakesWrites) {
  TempDir dir;
  const fs::path path = dir / "progress.sqlite";
  GetParam().make(path);
  {
    auto prefs = openSqlitePrefs(path.string());
    for (const auto& [key, value] : GetParam().values) EXPECT_EQ(prefs->getInt(key), value) << key;
    prefs->setInt("Added", 8);
  }
  auto prefs = openSqlitePrefs(path.string());
  for (const auto& [key, value] : GetParam().values) EXPECT_EQ(prefs->getInt(key), value) << key;
  EXPECT_EQ(prefs->getInt("Added"), 8);
  // None of the made files starts in WAL mode, so this shows that the store switched them over.
  EXPECT_EQ(RawDb(path).column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

INSTANTIATE_TEST_SUITE_P(
    Sqlite, PrefsAcceptedFile,
    testing::Values(
        AcceptedCase{"EmptyFile", [](const fs::path& p) { writeFile(p, ""); }, {}},
        AcceptedCase{"SqliteWithNoTables",
                     [](const fs::path& p) { RawDb(p).exec("PRAGMA user_version = 3"); },
                     {}},
        // What an interrupted first start or a hand-made file looks like: no WAL yet.
        AcceptedCase{"RollbackJournalStore",
                     [](const fs::path& p) {
                       // The column types are in lower case here, unlike in storeWith, so letter
                       // case alone must not make a schema count as foreign. The value -2147483648
                       // is INT_MIN, the lowest one accepted.
                       RawDb(p).exec(
                           "CREATE TABLE prefs (key text PRIMARY KEY, value integer);"
                           "INSERT INTO prefs VALUES ('Level', 4), ('Min', -2147483648);");
                     },
                     {{"Level", 4}, {"Min", INT_MIN}}}),
    caseName<AcceptedCase>);

// --- Files that are refused, untouched --------------------------------------------------------

struct RefusedCase {
  const char* name;
  // Builds the bad file under dir and returns the path to open.
  std::function<fs::path(const TempDir& dir)> make;
  // Text that must appear in the error message, in addition to the path.
  const char* fault;
};

// The main file and the logs beside it, byte for byte (nullopt when absent). The shared-memory
// index only counts by its presence: SQLite rewrites it on any read.
using Snapshot = std::map<std::string, std::optional<std::string>>;

// A directory at the path is recorded as absent, since only regular files are read. In the
// "Directory" case the comparison therefore shows that no regular file appeared beside it. A path
// whose parent is a file also counts as absent.
Snapshot snapshot(const fs::path& path) {
  Snapshot files;
  for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
    const fs::path p = path.string() + suffix;
    if (!fs::is_regular_file(p)) {
      files[suffix] = std::nullopt;
    } else {
      // Compares through string_view because suffix is a plain pointer, and == on two pointers
      // would compare addresses instead of text.
      files[suffix] = std::string_view(suffix) == "-shm" ? std::string("present") : readFile(p);
    }
  }
  return files;
}

// Turns binary contents into a hash and a size that fit a failure message. An absent log prints as
// "[file-wal: absent] ", and the main file, whose suffix is empty, as "[file: ...".
std::string describe(const Snapshot& files) {
  std::string out;
  for (const auto& [suffix, bytes] : files) {
    out += "[file" + suffix + ": " +
           (bytes ? std::to_string(std::hash<std::string>{}(*bytes)) + ", " +
                        std::to_string(bytes->size()) + " bytes"
                  : std::string("absent")) +
           "] ";
  }
  return out;
}

// Builds a well-formed prefs table and then runs the extra SQL that spoils it. SQLite permits NULL
// in a TEXT primary key, which is what lets the "NullKey" row be inserted at all. The connection
// closes with the statement, before the caller takes a snapshot.
fs::path storeWith(const TempDir& dir, const std::string& sql) {
  const fs::path path = dir / "progress.sqlite";
  RawDb(path).exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);" + sql);
  return path;
}

class PrefsRefusedFile : public testing::TestWithParam<RefusedCase> {};

// The first snapshot comes after the file is made and before it is opened, so any difference is
// the work of the refused open.
TEST_P(PrefsRefusedFile, ThrowsNamingPathAndFaultAndLeavesFileAsItWas) {
  TempDir dir;
  const fs::path path = GetParam().make(dir);
  const auto before = snapshot(path);
  try {
    openSqlitePrefs(path.string());
    FAIL() << "opened";
  } catch (const PrefsError& e) {
    EXPECT_THAT(e.what(), HasSubstr(path.string()));
    EXPECT_THAT(e.what(), HasSubstr(GetParam().fault));
  }
  const auto after = snapshot(path);
  // Uses == inside EXPECT_TRUE because EXPECT_EQ would print the raw file bytes on failure.
  EXPECT_TRUE(after == before) << "before: " << describe(before) << "\nafter:  " << describe(after);
}

INSTANTIATE_TEST_SUITE_P(
    Sqlite, PrefsRefusedFile,
    testing::Values(
        RefusedCase{"GarbageBytes",
                    [](const TempDir& dir) {
                      std::string bytes;
                      // Gives the same 4096 bytes on each run: 0, 37, 74 and so on, wrapping at
                      // 256, so i = 7 gives 259 & 0xff = 3. The first byte already differs from
                      // the header text of a SQLite file.
                      for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37) & 0xff);
                      writeFile(dir / "progress.sqlite", bytes);
                      return dir / "progress.sqlite";
                    },
                    "not a SQLite database"},
        RefusedCase{"ShortTextFile",
                    [](const TempDir& dir) {
                      // Eight bytes, far shorter than the 100-byte header of a SQLite database.
                      writeFile(dir / "progress.sqlite", "Level=3\n");
                      return dir / "progress.sqlite";
                    },
                    "not a SQLite database"},
        RefusedCase{"DamagedPage",
                    [](const TempDir& dir) {
                      const fs::path path = dir / "progress.sqlite";
                      {
                        // Enough rows to spread the table past one page. The scope closes the
                        // store so that its rows are moved from the log into the main file, which
                        // is the file damaged below.
                        auto prefs = openSqlitePrefs(path.string());
                        for (int i = 0; i < 300; ++i) prefs->setInt("key" + std::to_string(i), i);
                      }
                      // The offsets below assume 4096-byte pages: page 1 covers 0 to 4095, so
                      // overwriting 4096 to 4159 hits the start of page 2, where SQLite keeps that
                      // page's header. The file's size and its first page stay intact, so it still
                      // looks like a database.
                      std::string bytes = *readFile(path);
                      // The page after the schema page holds part of the table.
                      for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xff';
                      writeFile(path, bytes);
                      return path;
                    },
                    "damaged"},
        RefusedCase{"AlienSchema",
                    [](const TempDir& dir) {
                      const fs::path path = dir / "progress.sqlite";
                      // A valid database that belongs to something else: the error must name the
                      // table that was found.
                      RawDb(path).exec(
                          "CREATE TABLE scores (name TEXT, points REAL);"
                          "INSERT INTO scores VALUES ('a', 1.5);");
                      return path;
                    },
                    "unexpected table 'scores'"},
        RefusedCase{"AlienSchemaWithPendingLog",
                    [](const TempDir& dir) {
                      const fs::path path = dir / "progress.sqlite";
                      // A named connection, unlike the temporaries elsewhere, because
                      // keepLogAtClose has to run before it closes. The table then exists just in
                      // the log, so the store must read the log to refuse the file, yet leave that
                      // log in place.
                      RawDb db(path);
                      db.exec(
                          "PRAGMA journal_mode = WAL;"
                          "CREATE TABLE scores (name TEXT, points REAL);"
                          "INSERT INTO scores VALUES ('a', 1.5);");
                      db.keepLogAtClose();
                      return path;
                    },
                    "unexpected table 'scores'"},
        RefusedCase{"ExtraColumn",
                    [](const TempDir& dir) {
                      const fs::path path = dir / "progress.sqlite";
                      RawDb(path).exec(
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER, note TEXT)");
                      return path;
                    },
                    "has (key TEXT PRIMARY KEY, value INTEGER, note TEXT)"},
        RefusedCase{"WrongPrimaryKey",
                    [](const TempDir& dir) {
                      const fs::path path = dir / "progress.sqlite";
                      // Same column names and types as a proper store; the key sits on the wrong
                      // column, so comparing names would not be enough.
                      RawDb(path).exec("CREATE TABLE prefs (key TEXT, value INTEGER PRIMARY KEY)");
                      return path;
                    },
                    "has (key TEXT, value INTEGER PRIMARY KEY)"},
        RefusedCase{"ExtraTrigger",
                    [](const TempDir& dir) {
                      // The table itself is correct, but the trigger would abort each insert, so
                      // the schema check must look beyond tables.
                      return storeWith(dir,
                                       "CREATE TRIGGER guard BEFORE INSERT ON prefs "
                                       "BEGIN SELECT RAISE(ABORT, 'no'); END;");
                    },
                    "unexpected trigger 'guard'"},
        RefusedCase{"TextValue",
                    [](const TempDir& dir) {
                      // A column declared INTEGER still accepts this: SQLite converts text that
                      // looks like a number and stores other text unchanged.
                      return storeWith(dir, "INSERT INTO prefs VALUES ('Level', 'three')");
                    },
                    "key 'Level' holds a non-integer 'three'"},
        RefusedCase{"RealValue",
                    [](const TempDir& dir) {
                      // SQLite turns a real into an integer in such a column if nothing is lost;
                      // 2.5 would lose its fraction, so it stays a real.
                      return storeWith(dir, "INSERT INTO prefs VALUES ('Level', 2.5)");
                    },
                    "key 'Level' holds a non-integer '2.5'"},
        RefusedCase{"BlobValue",
                    [](const TempDir& dir) {
                      // Blobs are not converted. The message gives the length, 5 bytes, in place
                      // of the contents.
                      return storeWith(dir, "INSERT INTO prefs VALUES ('Level', x'00ff10fe0a')");
                    },
                    "key 'Level' holds a blob of 5 bytes, not a 32-bit integer"},
        RefusedCase{"NullValue",
                    [](const TempDir& dir) {
                      return storeWith(dir, "INSERT INTO prefs VALUES ('Level', NULL)");
                    },
                    "key 'Level' holds NULL"},
        RefusedCase{"ValueAboveInt32",
                    [](const TempDir& dir) {
                      // INT_MAX + 1. SQLite integers hold 64 bits, so the row is stored intact;
                      // cut down to 32 bits it would read as INT_MIN.
                      return storeWith(dir, "INSERT INTO prefs VALUES ('Level', 2147483648)");
                    },
                    "key 'Level' holds 2147483648, outside the 32-bit range"},
        RefusedCase{"ValueBelowInt32",
                    [](const TempDir& dir) {
                      // INT_MIN - 1, which would read as INT_MAX if cut down to 32 bits.
                      return storeWith(dir, "INSERT INTO prefs VALUES ('Level', -2147483649)");
                    },
                    "key 'Level' holds -2147483649, outside the 32-bit range"},
        RefusedCase{
            "NullKey",
            [](const TempDir& dir) { return storeWith(dir, "INSERT INTO prefs VALUES (NULL, 1)"); },
            "a key is not text"},
        // Our own file with a bad value only in its log: refusing must not checkpoint it in.
        RefusedCase{"BadValueInPendingLog",
                    [](const TempDir& dir) {
                      const fs::path path = dir / "progress.sqlite";
                      // Closes at once, leaving a proper store with "Level" at 1 in the main file
                      // before the raw connection puts its change in the log.
                      openSqlitePrefs(path.string())->setInt("Level", 1);
                      RawDb db(path);
                      db.keepLogAtClose();
                      db.exec("UPDATE prefs SET value = 'three' WHERE key = 'Level'");
                      return path;
                    },
                    "key 'Level' holds a non-integer 'three'"},
        RefusedCase{"Directory",
                    [](const TempDir& dir) {
                      fs::create_directory(dir / "progress.sqlite");
                      return dir / "progress.sqlite";
                    },
                    "not a regular file"},
        RefusedCase{"ParentIsAFile",
                    [](const TempDir& dir) {
                      // A regular file stands where the parent folder should be, so the folder
                      // cannot be created.
                      writeFile(dir / "blocker", "x");
                      return dir / "blocker" / "progress.sqlite";
                    },
                    "cannot create its folder"}),
    caseName<RefusedCase>);

// --- Where the store lives --------------------------------------------------------------------

// Sets or unsets an environment variable for one scope.
class EnvVar {
 public:
  // Copies the old value before changing anything, since setenv and unsetenv may invalidate the
  // pointer getenv returned. A null value unsets the variable, while "" sets it to an empty
  // string. The name is kept as a pointer and must outlive the object; the callers pass literals.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back the earlier state, and unsets the variable if it was not set before.
  ~EnvVar() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  // Empty when the variable was unset, which keeps that apart from a variable set to "".
  std::optional<std::string> saved_;
};

// An absolute XDG_DATA_HOME wins, even without HOME. If it is unset, empty or relative, the path
// falls back to .local/share under HOME. A trailing slash on either must not produce a double
// slash.
TEST(PrefsPath, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/fourtrials/progress.sqlite"},
      {"/data/xdg/", "/home/p", "/data/xdg/fourtrials/progress.sqlite"},
      {nullptr, "/home/p", "/home/p/.local/share/fourtrials/progress.sqlite"},
      {"", "/home/p/", "/home/p/.local/share/fourtrials/progress.sqlite"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/fourtrials/progress.sqlite"},
      {"/data/xdg", nullptr, "/data/xdg/fourtrials/progress.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    // Set anew for each row and restored at the end of the iteration, so no row sees the values of
    // another.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(defaultPrefsPath(), c.expected);
  }
}

// Accepts two outcomes, because the account running the tests may or may not have a home folder:
// an absolute path with the usual ending, or an error that mentions HOME.
TEST(PrefsPath, WithoutEitherVariableUsesTheAccountHomeOrSaysWhy) {
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  EnvVar home("HOME", nullptr);
  try {
    const fs::path path = defaultPrefsPath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_THAT(path.string(), testing::EndsWith("/.local/share/fourtrials/progress.sqlite"));
  } catch (const PrefsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("HOME"));
  }
}

}  // namespace
}  // namespace ft
