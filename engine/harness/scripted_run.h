// A scripted run as the app drives one, window or headless: the script's actions before
// each frame, the watches after it, and with a trace every log line, scene load, engine
// trace line and action, each prefixed "[frame N | unscaled | scaled | Scene]".
//
//   ScriptedRun run(world, std::move(script), std::move(watches), {.trace = true}, std::cout);
//   rt.open(first);
//   run.start();                              // the watches' first values
//   while (run.beforeFrame()) { rt.frame(); run.afterFrame(); }
//
// With no trace and no watches it attaches nothing, so the frame costs what it did.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "harness/script.h"
#include "harness/watch.h"

namespace ft {

class World;

struct ScriptedRunOptions {
  bool trace = false;
};

class ScriptedRun {
 public:
  ScriptedRun(World& world, Script script, std::vector<Watch> watches, ScriptedRunOptions options,
              std::ostream& out);
  ~ScriptedRun();
  ScriptedRun(const ScriptedRun&) = delete;
  ScriptedRun& operator=(const ScriptedRun&) = delete;

  void start();
  // Applies what is due; false once the script said stop (the frame is not to run).
  bool beforeFrame();
  void afterFrame();
  const Script& script() const { return script_; }
  // "[frame 12 | 0.200s | scaled 0.200s | Loading] "
  std::string prefix(uint64_t frame) const;

 private:
  void pollWatches();
  World& world_;
  Script script_;
  std::vector<Watch> watches_;
  ScriptedRunOptions options_;
  std::ostream& out_;
  int logSink_ = 0, traceSink_ = 0;
};

}  // namespace ft
