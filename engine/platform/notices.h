// Short on-screen notices ("Link copied to the clipboard"): a queue the renderer draws from,
// front first, each for its own number of seconds of unscaled time (notices show while the game
// is paused). Every posted notice also writes one log line "notice: <text>", which is all a
// headless run shows of it.
//
//   platform.notices().post("Link copied to the clipboard");
//   if (const Notice* n = platform.notices().current()) drawToast(n->text, n->remaining);
//
// Posting the text that is already last in the queue restarts that notice instead of queueing a
// copy, so a button pressed five times shows one notice. At most kMaxQueued wait; older ones drop.
#pragma once

#include <deque>
#include <string>

namespace ft {

class LogHub;

struct Notice {
  std::string text;
  float duration = 0;   // seconds it shows
  float remaining = 0;  // seconds left; counts down only while it is the front notice
};

class NoticeQueue {
 public:
  static constexpr size_t kMaxQueued = 8;
  static constexpr float kDefaultSeconds = 2.5f;

  explicit NoticeQueue(LogHub* log = nullptr) : log_(log) {}
  void setLog(LogHub* log) { log_ = log; }

  void post(std::string text, float seconds = kDefaultSeconds);
  // The notice to draw now, or null.
  const Notice* current() const { return queue_.empty() ? nullptr : &queue_.front(); }
  size_t size() const { return queue_.size(); }
  // Advances the front notice by unscaled seconds, moving on to the next ones as each ends.
  void advance(float unscaledSeconds);
  void clear() { queue_.clear(); }

 private:
  std::deque<Notice> queue_;
  LogHub* log_;
};

}  // namespace ft
