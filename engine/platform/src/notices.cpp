/*
 * Logs short messages and keeps them in a queue where only the front one counts down.
 */
#include "platform/notices.h"

#include "core/log.h"

namespace ft {

void NoticeQueue::post(std::string text, float seconds) {
  if (seconds <= 0) seconds = kDefaultSeconds;
  std::string line = "notice: " + text;
  if (log_)
    log_->write(line);
  else
    log(line);
  // Repeating the newest text restarts its time instead of queueing it twice.
  if (!queue_.empty() && queue_.back().text == text) {
    queue_.back().duration = queue_.back().remaining = seconds;
    return;
  }
  queue_.push_back(Notice{std::move(text), seconds, seconds});
  while (queue_.size() > kMaxQueued) queue_.pop_front();
}

void NoticeQueue::advance(float dt) {
  // Time left over passes on: with 1 s and 2 s queued, a step of 1.5 drops the first and leaves
  // the second 1.5.
  while (dt > 0 && !queue_.empty()) {
    Notice& n = queue_.front();
    if (n.remaining > dt) {
      n.remaining -= dt;
      return;
    }
    dt -= n.remaining;
    queue_.pop_front();
  }
}

}  // namespace ft
