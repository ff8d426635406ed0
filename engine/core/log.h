// The game's log: fixed one-line diagnostics, to stderr and to attached sinks.
//
//   log("Show Banner");
//   int id = world.logHub().addSink([&](std::string_view l) { lines.push_back(std::string(l)); });
//
// Lines are never read back by the game; tests and --trace attach sinks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ft {

class LogHub {
 public:
  using Sink = std::function<void(std::string_view)>;
  int addSink(Sink s);
  void removeSink(int id);
  void write(std::string_view line);
  // Plain stderr output when no sink replaces it (off in tests and traces).
  void setEcho(bool on) { echo_ = on; }
  bool echo() const { return echo_; }

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  int next_ = 1;
  bool echo_ = true;
};

// Writes to the current world's log (stderr when there is no world).
void log(std::string_view line);

}  // namespace ft
