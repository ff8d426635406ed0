// Prefs: the game's stored settings and progress, as named 32-bit integers that survive restarts
// (level reached, sound on or off, ...).
//
// Usage:
//   auto prefs = ft::openSqlitePrefs(ft::defaultPrefsPath());  // or the --prefs PATH
//   int level = prefs->getInt("Level");  // 0 when never written
//   prefs->setInt("Level", level + 1);   // on disk when this returns
// Tests use ft::makeMemoryPrefs() or a temporary file; both stores keep the same contract.
//
// Rules and limits:
// - Values are 32-bit signed ints. A key that was never written reads 0; hasKey tells "absent"
//   from "stored 0".
// - A key is a non-empty byte string without NUL bytes (the game uses plain ASCII names), compared
//   byte for byte. setInt throws PrefsError for any other key; getInt reads 0 for it.
// - The SQLite store reads every value at open and keeps them in memory. Each setInt is its own
//   committed transaction (WAL, synchronous=NORMAL, 20-30 us): a kill at any moment loses at
//   most the write under way and never damages the file. A power cut may lose the last writes.
// - One process writes a file at a time. Readers such as the --watch tooling may open it
//   alongside; this store does not see writes that others make after it opened.
// - openSqlitePrefs refuses a file that is not a store (not SQLite, damaged, another schema, a
//   value that is not a 32-bit integer) with a PrefsError naming the path and the fault, and
//   leaves the file exactly as it was: nothing is reset or repaired behind the player's back.
// - A store on a full disk or in a read-only folder is not damaged: openSqlitePrefs reads its
//   values (none when there is no file yet), logs "cannot write the progress store at PATH: the
//   disk is full" (or "the folder is read-only", "the file is read-only") and returns a store whose
//   writeProblem() says so; the file is left as it was. Each later write tries to open it for
//   writing again, the values held in memory winning over the file's.
// - setInt throws PrefsError when the write does not reach the file (disk full, read-only folder,
//   file removed or replaced, locked by another writer), with a full disk or read-only folder
//   named as such. The value is kept all the same: it reads back, and every write keeps trying
//   to save all the values not yet saved, in one transaction with its own. writeProblem() tells
//   why the last write did not land; it is empty again once one does.
// - Not thread-safe: use a store from one thread.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ft {

class PrefsError : public std::runtime_error {
  using runtime_error::runtime_error;
};

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  // Absent key reads 0.
  virtual int getInt(std::string_view key) const = 0;
  // One committed transaction per write; throws PrefsError when it did not commit, keeping
  // the value in memory to be saved by a later write.
  virtual void setInt(std::string_view key, int value) = 0;
  // For tests and the --watch tooling.
  virtual bool hasKey(std::string_view key) const = 0;
  // Why the last write did not land, or why none can as found at open ("cannot write the
  // progress store at PATH: the disk is full"); empty when the values held are saved.
  virtual std::string writeProblem() const { return {}; }
};

// Opens the store at path, creating the file and its parent folders when missing. Throws
// PrefsError naming the path when the file cannot be opened or is not a valid store.
std::unique_ptr<PrefsStore> openSqlitePrefs(const std::string& path);

// A store that lives only as long as the object; for tests and as a fallback.
std::unique_ptr<PrefsStore> makeMemoryPrefs();

// $XDG_DATA_HOME/fourtrials/progress.sqlite, else $HOME/.local/share/fourtrials/progress.sqlite
// (relative values are ignored, as the XDG rules ask). Throws PrefsError when there is no home.
std::string defaultPrefsPath();

}  // namespace ft
