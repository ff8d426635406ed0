// Writes the crash sequence to a prefs store until it is killed, reporting each step on stdout
// once its setInt calls have returned. It resumes after the counter already stored.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "../crash_sequence.h"
#include "core/prefs.h"

namespace {

// One write() per report: the pipe keeps it whole (it is far below PIPE_BUF).
bool report(int step) {
  const std::string line = std::to_string(step) + "\n";
  ssize_t n = 0;
  do {
    n = write(STDOUT_FILENO, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ft::prefs_crash;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STORE\n", argv[0]);
    return 2;
  }
  try {
    auto prefs = ft::openSqlitePrefs(argv[1]);
    for (int step = prefs->getInt(kCounterKey) + 1;; ++step) {
      prefs->setInt(slotKey(slotOf(step)), step);
      prefs->setInt(kCounterKey, step);
      if (!report(step)) return 3;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prefs_crash_writer: %s\n", e.what());
    return 1;
  }
}
