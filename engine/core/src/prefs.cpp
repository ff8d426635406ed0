#include "core/prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/log.h"

namespace ft {
namespace {

namespace fs = std::filesystem;

constexpr char kCreateSql[] = "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)";
constexpr char kUpsertSql[] =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its NUL
constexpr std::size_t kSqliteHeaderSize = 100;
// Long enough for a second writer's short transaction, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 250;

using Cache = std::map<std::string, int, std::less<>>;

// Stored text can hold anything; keep error messages on one readable line.
std::string printable(std::string_view text, std::size_t max = 40) {
  std::string out;
  for (char c : text.substr(0, max)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (text.size() > max) out += "...";
  return out;
}

const char* keyFault(std::string_view key) {
  if (key.empty()) return "the key is empty";
  if (key.find('\0') != std::string_view::npos) return "the key holds a NUL byte";
  return nullptr;
}

void requireValidKey(std::string_view key) {
  if (const char* fault = keyFault(key)) {
    throw PrefsError("prefs key '" + printable(key) + "' refused: " + fault);
  }
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}

std::string_view columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = sqlite3_column_text(stmt, col);  // before _bytes, as SQLite asks
  const int bytes = sqlite3_column_bytes(stmt, col);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

class MemoryPrefs final : public PrefsStore {
 public:
  int getInt(std::string_view key) const override {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void setInt(std::string_view key, int value) override {
    requireValidKey(key);
    values_.insert_or_assign(std::string(key), value);
  }
  bool hasKey(std::string_view key) const override { return values_.contains(key); }

 private:
  Cache values_;
};

class SqlitePrefs final : public PrefsStore {
 public:
  explicit SqlitePrefs(const std::string& path) : path_(path) { open(); }

  int getInt(std::string_view key) const override {
    const auto it = cache_.find(key);
    return it == cache_.end() ? 0 : it->second;
  }

  void setInt(std::string_view key, int value) override {
    requireValidKey(key);
    // The value counts from now on, saved or not: the game plays on with what it holds.
    if (auto it = cache_.find(key); it != cache_.end()) {
      it->second = value;
    } else {
      cache_.emplace(std::string(key), value);
    }
    unsaved_.emplace(key);
    try {
      saveUnsaved(key);
    } catch (const PrefsError& e) {
      writeProblem_ = e.what();
      throw;
    }
    unsaved_.clear();
    writeProblem_.clear();
  }

  bool hasKey(std::string_view key) const override { return cache_.contains(key); }

  std::string writeProblem() const override { return writeProblem_; }

 private:
  std::string cannotWrite(const char* fault) const {
    return "cannot write the progress store at " + path_ + ": " + fault;
  }

  // Writes every value not yet on disk in one transaction; throws PrefsError with the reason
  // when they did not all land (none did then).
  void saveUnsaved(std::string_view key) {
    if (!db_) reopenForWriting();
    // Writes to an unlinked file "succeed" on POSIX and vanish at exit; refuse them instead.
    int moved = 0;
    if (sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved != 0) {
      fail("cannot write '" + printable(key) +
           "': the file was removed or replaced since it opened");
    }
    const bool batch = unsaved_.size() > 1;
    if (batch) step(begin_.get(), "cannot write");
    for (const std::string& k : unsaved_) {
      sqlite3_stmt* stmt = upsert_.get();
      int rc = sqlite3_bind_text64(stmt, 1, k.data(), k.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, cache_.find(k)->second);
      if (rc == SQLITE_OK) {
        step(stmt, "cannot write '" + printable(k) + "'");
      } else {
        writeFailed(stmt, "cannot write '" + printable(k) + "'");
      }
    }
    if (batch) step(commit_.get(), "cannot write");
  }

  void step(sqlite3_stmt* stmt, const std::string& what) {
    if (sqlite3_step(stmt) != SQLITE_DONE) writeFailed(stmt, what);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);  // drops the reference to the key bytes
  }

  // Reads why the statement failed before anything else runs on the connection, rolls back
  // what it left open and throws with the words that fit.
  [[noreturn]] void writeFailed(sqlite3_stmt* stmt, const std::string& what) {
    const std::string error = sqlite3_errmsg(db_.get());
    const char* fault = writeFault();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!sqlite3_get_autocommit(db_.get()))
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (fault) throw PrefsError(cannotWrite(fault));
    fail(what + ": " + error);
  }

  // A store that opened without write access tries again; the values not yet saved win over
  // those of the file.
  void reopenForWriting() {
    Cache held = std::move(cache_);
    cache_.clear();
    try {
      openForWriting();
    } catch (...) {
      cache_ = std::move(held);
      throw;
    }
    for (const std::string& key : unsaved_) cache_.insert_or_assign(key, held.find(key)->second);
  }

  // A failure that comes from where the file lives rather than from the file: the words a
  // player needs (nothing is damaged), or null for any other failure.
  const char* writeFault() const {
    if (!db_) return nullptr;
    const int rc = sqlite3_extended_errcode(db_.get());
    const int err = sqlite3_system_errno(db_.get());
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL || err == ENOSPC || err == EDQUOT || err == EFBIG)
      return "the disk is full";
    // SQLite often loses the errno of a failed write; then the room left tells.
    const bool writing = rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE ||
                         rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_SHMSIZE;
    if (writing && err == 0 && noRoomToWrite()) return "the disk is full";
    if (writing && err == 0 && placeIsReadOnly()) return readOnlyPlace();
    const bool denied =
        (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM) &&
        (err == EACCES || err == EPERM);
    if (primary == SQLITE_READONLY || err == EROFS || denied) return readOnlyPlace();
    return nullptr;
  }

  const char* readOnlyPlace() const {
    std::error_code ec;
    const fs::path file = fs::absolute(path_, ec);
    if (::access(file.parent_path().c_str(), W_OK) == 0 && ::access(file.c_str(), F_OK) == 0 &&
        ::access(file.c_str(), W_OK) != 0)
      return "the file is read-only";
    return "the folder is read-only";
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw PrefsError("prefs store '" + path_ + "': " + what);
  }

  std::string sqliteError() const { return db_ ? sqlite3_errmsg(db_.get()) : "out of memory"; }

  // Whether the file layer the store writes through now refuses writes to its folder or file
  // (a folder remounted read-only answers so even to root).
  bool placeIsReadOnly() const {
    sqlite3_vfs* vfs = nullptr;
    if (sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK ||
        vfs == nullptr || vfs->xAccess == nullptr)
      return false;
    std::error_code ec;
    const fs::path file = fs::absolute(path_, ec);
    for (const fs::path& place : {file.parent_path(), file}) {
      int writable = 1;
      if (vfs->xAccess(vfs, place.c_str(), SQLITE_ACCESS_READWRITE, &writable) == SQLITE_OK &&
          writable == 0)
        return true;
    }
    return false;
  }

  // Under a megabyte free beside the store, or a file-size limit on the process.
  bool noRoomToWrite() const {
    struct statvfs room {};
    std::error_code ec;
    const fs::path folder = fs::absolute(path_, ec).parent_path();
    if (statvfs(folder.c_str(), &room) == 0 &&
        static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < (1ull << 20))
      return true;
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  }

  // Runs sql, handing each row to onRow; any SQLite error is reported as `context: message`.
  void query(const char* sql, const std::string& context,
             const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) fail(context + ": " + sqliteError());
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
    if (rc != SQLITE_DONE) fail(context + ": " + sqliteError());
  }

  void exec(const char* sql, const std::string& context) {
    query(sql, context, [](sqlite3_stmt*) {});
  }

  void open() { openForWriting(/*orReadOnly=*/true); }

  // Opens the file for writing. When only where it lives stops that (a full disk, a read-only
  // folder), either reads its values and remembers why (orReadOnly) or throws with the reason.
  void openForWriting(bool orReadOnly = false) {
    std::error_code ec;
    // Absolute, so that a path such as ":memory:" is never taken for a special SQLite name.
    const fs::path file = fs::absolute(path_, ec);
    if (ec) fail("cannot resolve the path: " + ec.message());

    const fs::file_status status = fs::status(file, ec);
    const bool exists = status.type() != fs::file_type::not_found;
    if (ec && exists) fail("cannot read: " + ec.message());
    if (exists) {
      if (!fs::is_regular_file(status)) fail("not a regular file");
      checkHeader(file);
    } else {
      fs::create_directories(file.parent_path(), ec);
      if (ec) fail("cannot create its folder: " + ec.message());
    }

    // Opening a WAL file creates its log and index even when we then refuse it; remove what we
    // added so a refused file is left exactly as it was found.
    std::vector<fs::path> added;
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path side = file;
      side += suffix;
      if (!fs::exists(side, ec)) added.push_back(std::move(side));
    }
    const char* fault = nullptr;
    try {
      openChecked(file, exists);
    } catch (const PrefsError&) {
      fault = writeFault();
      commit_.reset();
      begin_.reset();
      upsert_.reset();
      db_.reset();
      for (const fs::path& side : added) {
        if (side.filename().string().ends_with("-shm") || fs::file_size(side, ec) == 0) {
          fs::remove(side, ec);
        }
      }
      if (!fault) throw;
    }
    if (fault && !orReadOnly) throw PrefsError(cannotWrite(fault));
    if (fault) {
      // Nothing is wrong with the store: read what it holds, write nothing, and say why.
      cache_.clear();
      if (exists) readOnly(file);
      writeProblem_ = cannotWrite(fault);
    }
  }

  // Loads the values of a store that cannot be written; refuses it as open() would when it is
  // not a store. Tries a normal read first (it sees a pending log), then one that needs no
  // shared-memory index beside the file, which a full disk or a read-only folder may not allow.
  void readOnly(const fs::path& file) {
    std::string lastError;
    for (bool immutable : {false, true}) {
      std::string uri = "file:" + uriPath(file.string()) + (immutable ? "?immutable=1" : "");
      sqlite3* raw = nullptr;
      const int flags =
          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
      const int rc = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
      db_.reset(raw);
      if (rc == SQLITE_OK) {
        try {
          cache_.clear();
          validateAndLoad();
          db_.reset();
          return;
        } catch (const PrefsError& e) {
          // A file that reads but is not a store is refused, whatever the disk.
          if (!writeFault()) throw;
          lastError = e.what();
        }
      } else {
        lastError = sqliteError();
      }
      db_.reset();
    }
    fail("cannot read: " + lastError);
  }

  // A path for a file: URI, with the characters URIs reserve escaped.
  static std::string uriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
      const auto u = static_cast<unsigned char>(c);
      if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
        out += c;
      } else {
        out += '%';
        out += hex[u >> 4];
        out += hex[u & 15];
      }
    }
    return out;
  }

  void openChecked(const fs::path& file, bool exists) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (!exists) flags |= SQLITE_OPEN_CREATE;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) fail("cannot open: " + sqliteError());
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a pending log into it.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    if (validateAndLoad()) exec(kCreateSql, "cannot create the prefs table");

    std::string mode;
    query("PRAGMA journal_mode=WAL", "cannot switch to WAL",
          [&](sqlite3_stmt* stmt) { mode = columnText(stmt, 0); });
    if (!iequals(mode, "wal")) fail("cannot switch to WAL (journal mode stays '" + mode + "')");
    exec("PRAGMA synchronous=NORMAL", "cannot set synchronous=NORMAL");
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_prepare_v3(db_.get(), kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert,
                           nullptr) != SQLITE_OK) {
      fail("cannot prepare the write: " + sqliteError());
    }
    upsert_.reset(upsert);
    begin_ = prepare("BEGIN IMMEDIATE");
    commit_ = prepare("COMMIT");
  }

  StmtPtr prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
      fail(std::string("cannot prepare ") + sql + ": " + sqliteError());
    }
    return StmtPtr(stmt);
  }

  // SQLite opens any file lazily and only says "not a database" later; a header check up front
  // gives a clear message. An empty file is a store that was never written.
  void checkHeader(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("cannot read the file");
    char header[kSqliteHeaderSize] = {};
    in.read(header, sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) return;
    if (got < kSqliteHeaderSize) {
      fail("not a SQLite database (only " + std::to_string(got) + " bytes)");
    }
    if (std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
      fail("not a SQLite database (wrong file header)");
    }
  }

  // Reads everything before anything is written. Returns true when the database holds no
  // objects at all (a new or empty file), which then gets the prefs table.
  bool validateAndLoad() {
    std::vector<std::string> problems;
    query("PRAGMA quick_check", "damaged or not a prefs store", [&](sqlite3_stmt* stmt) {
      const std::string_view row = columnText(stmt, 0);
      if (row != "ok") problems.emplace_back(printable(row, 120));
    });
    if (!problems.empty()) fail("damaged: " + problems.front());

    bool hasTable = false;
    bool empty = true;
    query("SELECT type, name FROM sqlite_master", "cannot read the schema",
          [&](sqlite3_stmt* stmt) {
            empty = false;
            const std::string_view type = columnText(stmt, 0);
            const std::string_view name = columnText(stmt, 1);
            if (type == "table" && name == "prefs") {
              hasTable = true;
            } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
              problems.push_back("unexpected " + printable(type) + " '" + printable(name) + "'");
            }
          });
    if (empty) return true;
    if (!problems.empty()) fail("not a prefs store: " + problems.front() + " in the schema");
    if (!hasTable) fail("not a prefs store: no prefs table");

    std::string columns;
    int matching = 0;
    int count = 0;
    query("SELECT name, type, pk FROM pragma_table_info('prefs')", "cannot read the prefs table",
          [&](sqlite3_stmt* stmt) {
            const std::string_view name = columnText(stmt, 0);
            const std::string_view type = columnText(stmt, 1);
            const bool pk = sqlite3_column_int(stmt, 2) != 0;
            columns += (count++ == 0 ? "" : ", ") + printable(name) +
                       (type.empty() ? "" : " " + printable(type)) + (pk ? " PRIMARY KEY" : "");
            if ((name == "key" && iequals(type, "TEXT") && pk) ||
                (name == "value" && iequals(type, "INTEGER") && !pk)) {
              ++matching;
            }
          });
    if (count != 2 || matching != 2) {
      fail("not a prefs store: the prefs table has (" + columns +
           ") instead of (key TEXT PRIMARY KEY, value INTEGER)");
    }

    query("SELECT key, value FROM prefs", "cannot read the stored values", [&](sqlite3_stmt* stmt) {
      if (!problems.empty()) return;
      if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
        problems.emplace_back("a key is not text");
        return;
      }
      const std::string_view key = columnText(stmt, 0);
      if (const char* fault = keyFault(key)) {
        problems.push_back("stored key '" + printable(key) + "' is invalid: " + fault);
        return;
      }
      const std::string where = "key '" + printable(key) + "' holds ";
      const int type = sqlite3_column_type(stmt, 1);
      if (type == SQLITE_BLOB) {
        // Raw bytes would garble the message; their count is enough to recognise them.
        const int bytes = sqlite3_column_bytes(stmt, 1);
        problems.push_back(where + "a blob of " + std::to_string(bytes) +
                           (bytes == 1 ? " byte" : " bytes") + ", not a 32-bit integer");
        return;
      }
      if (type != SQLITE_INTEGER) {
        const char* what = type == SQLITE_NULL ? "NULL" : "a non-integer";
        problems.push_back(where + what + " '" + printable(columnText(stmt, 1)) +
                           "', not a 32-bit integer");
        return;
      }
      const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        problems.push_back(where + std::to_string(value) + ", outside the 32-bit range");
        return;
      }
      cache_.emplace(std::string(key), static_cast<int>(value));
    });
    if (!problems.empty()) fail("not a prefs store: " + problems.front());
    return false;
  }

  std::string path_;
  std::string writeProblem_;  // why the last write did not land; empty when it did
  DbPtr db_;                  // declared before the statements, so they are finalized first
  StmtPtr upsert_;
  StmtPtr begin_;
  StmtPtr commit_;
  Cache cache_;
  std::set<std::string, std::less<>> unsaved_;  // keys whose value in cache_ is not on disk
};

std::string absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : std::string();
}

std::string passwdHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::unique_ptr<PrefsStore> openSqlitePrefs(const std::string& path) {
  auto store = std::make_unique<SqlitePrefs>(path);
  if (std::string problem = store->writeProblem(); !problem.empty())
    log(problem + "; the game starts with the stored values and does not save progress");
  return store;
}

std::unique_ptr<PrefsStore> makeMemoryPrefs() {
  return std::make_unique<MemoryPrefs>();
}

std::string defaultPrefsPath() {
  std::string base = absoluteEnv("XDG_DATA_HOME");
  if (base.empty()) {
    std::string home = absoluteEnv("HOME");
    if (home.empty()) home = passwdHome();
    if (home.empty()) {
      throw PrefsError("no home folder for the prefs store: set XDG_DATA_HOME or HOME");
    }
    base = (fs::path(home) / ".local" / "share").string();
  }
  return (fs::path(base) / "fourtrials" / "progress.sqlite").lexically_normal().string();
}

}  // namespace ft
