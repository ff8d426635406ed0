/*
 * Passes log lines to the sinks registered with the current world's hub, or straight to stderr
 * when there is no current world.
 */
#include "core/log.h"

#include <algorithm>
#include <iostream>

#include "core/world.h"

namespace ft {

int LogHub::addSink(Sink s) {
  // Ids count upwards, so removing a sink does not free its id.
  sinks_.push_back({next_, std::move(s)});
  return next_++;
}

void LogHub::removeSink(int id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void LogHub::write(std::string_view line) {
  if (echo_) std::cerr << line << '\n';
  for (size_t i = 0; i < sinks_.size(); ++i) sinks_[i].sink(line);
}

void log(std::string_view line) {
  if (World* w = World::current())
    w->logHub().write(line);
  else
    std::cerr << line << '\n';
}

}  // namespace ft
