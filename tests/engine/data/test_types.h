// Component types with a field of every kind, for the loader's tests and fuzz target.
#pragma once

#include <string>
#include <vector>

#include "core/world.h"

namespace ft::testing_data {

// Gives the loader's tests two component types to fill from data; registerDataTestTypes makes them
// known by name, along with their loadable members and the Ping operation. In Probe, pings, awoke
// and targetSetAtAwake are not registered as fields, so they show what ran instead of what the
// data said.
struct Probe : Behaviour {
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 v2;
  Vec3 v3;
  Color tint;
  Quat turn;
  Ref<GameObject> target;
  Ref<GameObject> spawn;
  Ref<Probe> peer;
  Ref<Transform> anchor;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> words;
  std::vector<Vec3> points;
  std::vector<Color> colors;
  std::vector<Ref<GameObject>> objs;
  std::vector<Ref<Probe>> peers;
  int pings = 0;
  bool awoke = false;
  bool targetSetAtAwake = false;
  void Ping() { ++pings; }
  void Awake() override {
    awoke = true;
    // Sampled inside Awake because target may be wired later: this tells whether the reference was
    // already in place when the component woke.
    targetSetAtAwake = static_cast<bool>(target);
  }
};

// Two required references: the loader refuses it unwired.
struct Wired : Behaviour {
  Ref<GameObject> needed;
  Ref<Probe> probe;
  float gain = 1;
};

inline void registerDataTestTypes(TypeRegistry& r) {
  r.add<Probe>("Probe")
      .field("flag", &Probe::flag)
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("label", &Probe::label)
      .field("v2", &Probe::v2)
      .field("v3", &Probe::v3)
      .field("tint", &Probe::tint)
      .field("turn", &Probe::turn)
      .field("target", &Probe::target)
      .field("spawn", &Probe::spawn)
      .field("peer", &Probe::peer)
      .field("anchor", &Probe::anchor)
      .field("ints", &Probe::ints)
      .field("floats", &Probe::floats)
      .field("words", &Probe::words)
      .field("points", &Probe::points)
      .field("colors", &Probe::colors)
      .field("objs", &Probe::objs)
      .field("peers", &Probe::peers)
      .op("Ping", &Probe::Ping);
  // Both references carry Need::Required while gain does not, so leaving out gain is a different
  // case from leaving out a reference.
  r.add<Wired>("Wired")
      .field("needed", &Wired::needed, Need::Required)
      .field("probe", &Wired::probe, Need::Required)
      .field("gain", &Wired::gain);
}

}  // namespace ft::testing_data
