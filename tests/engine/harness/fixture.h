// A small fixture world for the scripted-run tests: a runtime over scenes written in the
// test, a behaviour that counts taps and holds a static field, and a captured trace.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/reflect.h"
#include "core/world.h"
#include "data/scene_loader.h"
#include "harness/runtime.h"

namespace ft::harness_test {

class Tapped : public Behaviour {
 public:
  static inline int level = 0;  // a class-wide value, as the round managers keep
  int taps = 0;
  std::vector<float> table;
  void OnPointerDown() override { ++taps; }
  void Bump() { ++taps; }
};

inline void registerFixtureTypes(TypeRegistry& r) {
  r.add<Tapped>("Tapped")
      .field("taps", &Tapped::taps)
      .field("table", &Tapped::table)
      .op("Bump", &Tapped::Bump)
      .staticField("level", &Tapped::level);
}

class InlineScenes : public SceneSource {
 public:
  explicit InlineScenes(const TypeRegistry& types) : files_(FT_SOURCE_ASSETS, types) {}
  void add(const std::string& name, std::string json) {
    if (!texts_.count(name)) order_.push_back(name);
    texts_[name] = std::move(json);
  }
  std::unique_ptr<PreparedScene> prepare(const std::string& name) override {
    auto it = texts_.find(name);
    if (it == texts_.end()) throw SceneError("no fixture scene \"" + name + "\"");
    return files_.prepareText(it->second, name + ".json");
  }
  std::vector<std::string> buildList() const override { return order_; }
  SceneFiles& files() { return files_; }

 private:
  SceneFiles files_;
  std::map<std::string, std::string> texts_;
  std::vector<std::string> order_;
};

// A camera looking down +z at a tappable box in the middle of the screen; on the left
// a button that shows "Panel"; on the right a slider; a stick; a doll with a head and
// a runner with a head of its own; a looping and a one-shot sound; three bots.
inline constexpr char kFixture[] = R"json({"scene": "Field", "objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}]},
  {"id": "box", "name": "Box", "components": [{"type": "BoxCollider"}, {"type": "Tapped"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": "panel", "name": "Panel", "parent": "canvas", "active": false,
   "components": [{"type": "UIRect"}]},
  {"id": "show", "name": "ShowButton", "parent": "canvas",
   "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0.3, 1]},
                  {"type": "Image"},
                  {"type": "Button", "defaultButton": true, "targets": [{"ref": "panel"}],
                   "calls": ["SetActive(true)"]}]},
  {"id": "slider", "name": "Slider", "parent": "canvas",
   "components": [{"type": "UIRect", "anchorMin": [0.7, 0], "anchorMax": [1, 1]},
                  {"type": "Image"}, {"type": "Slider"}]},
  {"id": "stick", "name": "Joystick", "parent": "canvas",
   "components": [{"type": "UIRect", "anchorMin": [0.4, 0], "anchorMax": [0.6, 0.1]},
                  {"type": "Joystick"}]},
  {"id": "doll", "name": "Doll"},
  {"id": "dollHead", "name": "Head", "parent": "doll", "position": [0, 2, 0]},
  {"id": "runner", "name": "Runner", "position": [5, 0, 0],
   "components": [{"type": "Animator", "controller": "Runner"}]},
  {"id": "runnerHead", "name": "Head", "parent": "runner", "position": [0, 1, 0]},
  {"id": "music", "name": "Music", "components": [{"type": "AudioSource", "clip": "click", "loop": true}]},
  {"id": "click", "name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]},
  {"id": "crate", "name": "Crate", "position": [0, 0, 40],
   "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2},
                  {"type": "ParticleSystem"}]},
  {"id": "bot", "name": "Bot", "tag": "Bot", "position": [0, 0, 30]}
]})json";

}  // namespace ft::harness_test
