#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>

#include "core/prefs.h"
#include "crash_sequence.h"
#include "prefs_test_support.h"

extern char** environ;

namespace ft {
namespace {

using namespace prefs_crash;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The crash writer as a child process whose stdout we read; killed and reaped at scope exit.
class Writer {
 public:
  explicit Writer(const std::string& store) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(FT_PREFS_CRASH_WRITER), const_cast<char*>(store.c_str()),
                    nullptr};
    const int rc = posix_spawn(&pid_, FT_PREFS_CRASH_WRITER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
      close(out_);
      throw std::runtime_error(std::string("cannot start ") + FT_PREFS_CRASH_WRITER);
    }
  }
  ~Writer() {
    if (pid_ > 0) killAndReap();
    close(out_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Reads reports until the deadline passes or the writer closes its output.
  void readUntil(Clock::time_point deadline) {
    while (!eof_) {
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                             static_cast<long>(ns % 1'000'000'000)};
      pollfd p{out_, POLLIN, 0};
      if (ppoll(&p, 1, &timeout, nullptr) > 0) readSome();
    }
  }

  void waitForFirstReport(Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!eof_ && last_ == 0 && Clock::now() < deadline) {
      readUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(1)));
    }
  }

  // SIGKILL, then the reports that were already in the pipe. Returns the wait status.
  int killAndReap() {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    while (!eof_) readSome();
    return status;
  }

  // The last step the writer reported as written, 0 before any.
  int lastReport() const { return last_; }

 private:
  void readSome() {
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
      eof_ = true;
      return;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    std::size_t end = 0;
    while ((end = pending_.find('\n')) != std::string::npos) {
      last_ = std::stoi(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool eof_ = false;
  std::string pending_;
  int last_ = 0;
};

// The value the sequence leaves in slot after steps 1..step, 0 when no step wrote it.
int latestWrite(int slot, int step) {
  const int back = ((step - slot) % kSlots + kSlots) % kSlots;
  return std::max(0, step - back);
}

// A writer killed while creating the file may leave it before the switch to WAL.
void expectIntact(const fs::path& path, bool pastFirstWrite) {
  prefs_test::RawDb db(path, SQLITE_OPEN_READWRITE);
  db.keepLogAtClose();  // the store itself must cope with the log the kill left behind
  EXPECT_EQ(db.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  if (pastFirstWrite) {
    EXPECT_EQ(db.column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  }
}

TEST(PrefsCrash, KillAtAnyMomentLosesAtMostTheWriteUnderWay) {
  constexpr int kRounds = 40;
  prefs_test::TempDir dir;
  const fs::path path = dir / "progress.sqlite";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Most kills land among the writes; every fourth lands early, while the writer opens the file.
  std::uniform_int_distribution<int> whileWritingUs(0, 15000);
  std::uniform_int_distribution<int> earlyUs(0, 4000);

  int committed = 0;
  int killedWhileWriting = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " after step " + std::to_string(committed));
    int status = 0;
    int reported = committed;
    {
      Writer writer(path.string());
      if (round % 4 == 0) {
        writer.readUntil(Clock::now() + std::chrono::microseconds(earlyUs(rng)));
      } else {
        writer.waitForFirstReport(std::chrono::seconds(10));
        ASSERT_GT(writer.lastReport(), 0) << "the writer never reported a step";
        writer.readUntil(Clock::now() + std::chrono::microseconds(whileWritingUs(rng)));
      }
      status = writer.killAndReap();
      if (writer.lastReport() > committed) {
        reported = writer.lastReport();
        ++killedWhileWriting;
      }
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own (status " << status << ")";
    if (!fs::exists(path)) continue;  // killed before it created the file

    expectIntact(path, reported > 0);
    auto prefs = openSqlitePrefs(path.string());
    const int counter = prefs->getInt(kCounterKey);
    // The step after the last report may have committed before the kill; nothing reported may
    // be missing.
    ASSERT_TRUE(counter == reported || counter == reported + 1)
        << "counter " << counter << ", last reported " << reported;
    const int inFlight = slotOf(counter + 1);
    for (int slot = 0; slot < kSlots; ++slot) {
      const int value = prefs->getInt(slotKey(slot));
      const int expected = latestWrite(slot, counter);
      if (slot == inFlight) {
        EXPECT_TRUE(value == expected || value == counter + 1)
            << "slot " << slot << " holds " << value << ", expected " << expected << " or "
            << counter + 1;
      } else {
        EXPECT_EQ(value, expected) << "slot " << slot;
      }
    }
    committed = counter;
  }
  EXPECT_GE(killedWhileWriting, kRounds * 3 / 4);
  EXPECT_GT(committed, kSlots) << "too few writes to cover every slot";
}

}  // namespace
}  // namespace ft
