/*
 * Hands each trace line to the attached sinks in turn, oldest first.
 */
#include "core/trace.h"

#include <algorithm>

namespace ft {

int TraceHub::addSink(Sink s) {
  sinks_.push_back({next_, std::move(s)});
  return next_++;
}

void TraceHub::removeSink(int id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void TraceHub::emit(std::string_view line) const {
  // Sinks must not add or remove sinks here; that invalidates the loop.
  for (const Entry& e : sinks_) e.sink(line);
}

}  // namespace ft
