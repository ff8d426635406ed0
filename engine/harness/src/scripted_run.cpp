/*
 * Plays a script against a world and writes a frame-stamped transcript to a stream. start() gives
 * the first watch readings; beforeFrame() and afterFrame() then go around each step of the world,
 * and beforeFrame() returns false once the script has asked to stop. With tracing on, sinks added
 * by the constructor put the world's log and trace lines into the same stream.
 */
#include "harness/scripted_run.h"

#include <cstdio>

#include "core/world.h"

namespace ft {

ScriptedRun::ScriptedRun(World& world, Script script, std::vector<Watch> watches,
                         ScriptedRunOptions options, std::ostream& out)
    : world_(world),
      script_(std::move(script)),
      watches_(std::move(watches)),
      options_(options),
      out_(out) {
  if (!options_.trace) return;
  // Both sinks capture this, so the destructor has to remove them before the run is gone.
  logSink_ = world_.logHub().addSink(
      [this](std::string_view l) { out_ << prefix(world_.time().frameCount) << l << "\n"; });
  traceSink_ = world_.trace().addSink(
      [this](std::string_view l) { out_ << prefix(world_.time().frameCount) << l << "\n"; });
  // The hook outlives this run (the world keeps it); it holds only the stream and the world.
  World* w = &world_;
  std::ostream* o = &out_;
  // Builds its own prefix because prefix() would need the run; the stream must therefore live as
  // long as the world can load scenes.
  world_.onSceneLoaded([w, o](const std::string& name) {
    char b[160];
    std::snprintf(b, sizeof b, "[frame %llu | %.3fs | scaled %.3fs | %s] ",
                  static_cast<unsigned long long>(w->time().frameCount), w->time().unscaledTime,
                  w->time().time, name.c_str());
    *o << b << "== scene \"" << name << "\" loaded\n";
  });
}

ScriptedRun::~ScriptedRun() {
  if (logSink_) world_.logHub().removeSink(logSink_);
  if (traceSink_) world_.trace().removeSink(traceSink_);
}

std::string ScriptedRun::prefix(uint64_t frame) const {
  char b[160];
  std::snprintf(b, sizeof b, "[frame %llu | %.3fs | scaled %.3fs | %s] ",
                static_cast<unsigned long long>(frame), world_.time().unscaledTime,
                world_.time().time, world_.sceneName().c_str());
  return b;
}

void ScriptedRun::pollWatches() {
  std::string head;  // made once a frame, and only when something changed
  for (Watch& w : watches_)
    if (auto v = w.poll(world_)) {
      if (head.empty()) head = prefix(world_.time().frameCount);
      out_ << head << "watch " << w.expr() << " = " << *v << "\n";
    }
}

void ScriptedRun::start() {
  if (options_.trace || !watches_.empty()) pollWatches();
}

bool ScriptedRun::beforeFrame() {
  // Printed before it acts, so the lines it causes follow it.
  if (options_.trace || !watches_.empty())
    script_.applyDue(world_, [this](const ScriptAction& a) {
      // The coming frame is not counted yet: with frameCount at 41 the action is stamped 42.
      out_ << prefix(world_.time().frameCount + 1) << "script: " << a.text << "\n";
    });
  else
    script_.applyDue(world_);
  // Asked after applying, so a stop among the actions just run counts at once.
  return !script_.stopRequested();
}

void ScriptedRun::afterFrame() {
  if (!watches_.empty()) pollWatches();
}

}  // namespace ft
