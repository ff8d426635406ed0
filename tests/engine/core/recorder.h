// A behaviour that writes every lifecycle callback it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "core/world.h"

namespace ft::test {

// Gathers the callbacks of every Recorder in one static list, in the order they happen, so that
// tests can compare order across objects. The list outlives any World and must be cleared between
// tests. registerRecorder makes the label copyable and Ping callable by name.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    ++updates;
    // Updates are always counted but written down only on request.
    if (logUpdates) note("Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void Ping() { note("Ping"); }
  int updates = 0;
  int fixedUpdates = 0;
  bool logUpdates = false;

 private:
  void note(const char* what) {
    // An empty label drops the dot as well.
    journal().push_back(label.empty() ? std::string(what) : label + "." + what);
  }
};

inline void registerRecorder() {
  TypeRegistry::global()
      .add<Recorder>("Recorder")
      .field("label", &Recorder::label)
      .op("Ping", &Recorder::Ping);
}

}  // namespace ft::test
