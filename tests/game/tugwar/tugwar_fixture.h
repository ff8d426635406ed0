// A small tug-of-war scene built in the test, laid out like the shipped one: the round
// manager with its required interface, the meter (both sliders 0..100, the bar image)
// and its logic, two platforms (tops at y = 0) either side of the gap z -1.75 .. 1.75,
// "DeathTrigger" in the gap (z -1.2 .. 1.2, down to y -19), "DestroyCollide" with its
// top at y -20, the blade, and the rope in a space scaled 0.01 carrying any members of
// the real team prefabs. Members are placed in metres; options set the rest.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "../support/text_scenes.h"
#include "anim/animation.h"
#include "audio/audio_source.h"
#include "core/game_object.h"
#include "fx/particle_system.h"
#include "harness/runtime.h"
#include "physics/colliders.h"
#include "physics/rigidbody.h"
#include "register.h"
#include "round/round_manager.h"
#include "shell/progress_keys.h"
#include "tugwar/tap_slider_logic.h"
#include "tugwar/tug_war_people.h"
#include "tugwar/tugwar_game_manager.h"
#include "ui/graphics.h"
#include "ui/slider.h"

namespace ft::test {

struct Member {
  std::string name;
  std::string tag;  // "Player", "Bot" or anything else
  float z;          // metres; a member faces the gap (+z for z < 0, -z for z > 0)
  float y = 0;      // height of its feet
};

struct TugOptions {
  std::vector<Member> members;
  std::string levelTime = "[60, 60, 60, 60, 60, 60, 60, 60]";
  bool rope = true;
  Vec3 ropeStart{0, 0, 0};  // the rope's local position at load (centimetres)
  float meter = 50, target = 50;
};

inline std::string tugScene(const TugOptions& o) {
  std::ostringstream members;
  for (const Member& m : o.members) {
    const bool green = m.z < 0;
    members << R"(,
    {"id": ")"
            << m.name << R"(", "prefab": ")" << (green ? "TugMemberGreen" : "TugMemberRed")
            << R"(", "tag": ")" << m.tag << R"(", "parent": "rope", "position": [0, )"
            << (m.y - 1.2f) * 100 << ", " << m.z * 100 << R"(], "rotation": [0, )"
            << (green ? 0 : 180) << ", 0]}";
  }
  std::ostringstream rope;
  rope << R"("position": [)" << o.ropeStart.x << ", " << o.ropeStart.y << ", " << o.ropeStart.z
       << "]";
  return R"({
  "scene": "Tug",
  "include": ["tugwar_people.json"],
  "objects": [
    {"id": "manager", "name": "Manager", "components": [
      {"type": "TugWar_GameManager", "LevelTime": )" +
         o.levelTime + R"(,
       "Gameplay_Pannel": {"ref": "gameplay"}, "HomeScreen_Pannel": {"ref": "home"},
       "Exit_Dialog": {"ref": "exit"}, "Lvl_Fail_Dialog": {"ref": "fail"},
       "LVL_Compl_Dialog": {"ref": "complete"}, "RateUs_Dialog": {"ref": "rate"},
       "Info_Object": {"ref": "info"}, "Timer_TXT": {"ref": "clock"},
       "LvL_Win_sound": {"ref": "win"}, "ClockFAST_sound": {"ref": "fast"},
       "TugWar_Group_Sound": {"ref": "crowd"}, "Blade_Swipe_Anim": {"ref": "blade"}}]},
    {"id": "logic", "name": "Logic", "components": [
      {"type": "Tap_Slider_Logic", "Tap_To_Move": {"ref": "meter"}, "Green_Target": {"ref": "target"},
       "Slider_Img": {"ref": "bar"}, "Red_Bar": "red", "Green_Bar": "green")" +
         (o.rope ? R"(, "Rope_Object": {"ref": "rope"})" : "") + R"(}]},
    {"id": "win", "name": "Win", "components": [{"type": "AudioSource", "clip": "win"}]},
    {"id": "fast", "name": "Fast", "components": [{"type": "AudioSource", "clip": "clock_fast"}]},
    {"id": "crowd", "name": "Crowd", "components": [{"type": "AudioSource", "clip": "crowd", "loop": true}]},
    {"id": "blade", "name": "Blade", "components": [
      {"type": "Animation", "clips": ["Blade|swipe"], "defaultClip": "Blade|swipe", "playAutomatically": false}]},
    {"id": "platGreen", "name": "PlatformGreen", "position": [0, -10, -10.875], "scale": [5, 20, 18.25],
     "components": [{"type": "BoxCollider"}]},
    {"id": "platRed", "name": "PlatformRed", "position": [0, -10, 10.875], "scale": [5, 20, 18.25],
     "components": [{"type": "BoxCollider"}]},
    {"id": "gap", "name": "DeathTrigger", "tag": "DeathTrigger", "position": [0, -8, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 22, 2.4]}]},
    {"id": "floor", "name": "DestroyCollide", "tag": "DestroyCollide", "position": [0, -20.5, 0],
     "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"id": "ropeSpace", "name": "RopeSpace", "position": [0, 1.2, 0], "scale": [0.01, 0.01, 0.01]},
    {"id": "rope", "name": "Rope", "parent": "ropeSpace", )" +
         rope.str() + "}" + members.str() + R"(,
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "clock", "name": "Clock", "parent": "canvas", "components": [{"type": "Text"}]},
    {"id": "home", "name": "Home", "parent": "canvas"},
    {"id": "info", "name": "Info", "parent": "canvas"},
    {"id": "gameplay", "name": "Gameplay", "parent": "canvas", "active": false},
    {"id": "meter", "name": "Meter", "parent": "gameplay", "components": [
      {"type": "Slider", "minValue": 0, "maxValue": 100, "value": )" +
         std::to_string(o.meter) + R"(}]},
    {"id": "target", "name": "Target", "parent": "gameplay", "components": [
      {"type": "Slider", "minValue": 0, "maxValue": 100, "value": )" +
         std::to_string(o.target) + R"(}]},
    {"id": "bar", "name": "Bar", "parent": "gameplay", "components": [{"type": "Image", "sprite": "green"}]},
    {"id": "fail", "name": "Fail", "parent": "canvas", "active": false},
    {"id": "complete", "name": "Complete", "parent": "canvas", "active": false},
    {"id": "exit", "name": "Exit", "parent": "canvas", "active": false},
    {"id": "rate", "name": "Rate", "parent": "canvas", "active": false}
  ]
})";
}

// The fixture scene under the runtime, with helpers that read what a player would see.
struct TugRun {
  Runtime rt;
  testing_support::TextScenes scenes{FT_SOURCE_ASSETS};

  explicit TugRun(const TugOptions& o = {}, uint64_t seed = 1) : rt(options(seed)) {
    scenes.add("Tug", tugScene(o));
    rt.world().setSceneSource(&scenes);
  }
  static RuntimeOptions options(uint64_t seed) {
    RuntimeOptions r;
    r.assets = FT_SOURCE_ASSETS;
    r.seed = seed;
    r.registerTypes = registerGameTypes;
    return r;
  }

  // Opens the scene at `level` and runs its first frame (the scene start).
  TugWar_GameManager& open(int level = 0) {
    rt.world().prefs().setInt(keys::TOW_LEVEL_NUMBER, level);
    rt.open("Tug");
    rt.frame();
    return gm();
  }
  void start() { ASSERT_TRUE(rt.call("Manager", "TugWar_GameManager", "BT_TAP_TO_Start")); }
  TugWar_GameManager& gm() { return *TugWar_GameManager::instance.get(); }
  Tap_Slider_Logic& logic() { return *rt.get<Tap_Slider_Logic>("Logic"); }
  Slider& meter() { return *rt.get<Slider>("Meter"); }
  Slider& target() { return *rt.get<Slider>("Target"); }
  const std::string& bar() { return rt.get<Image>("Bar")->sprite; }
  Transform& rope() { return rt.object("Rope")->transform(); }
  void tap() { logic().BT_TAP_TAP_Slider(); }

  TugWarPeople& person(const std::string& name) { return *rt.get<TugWarPeople>(name); }
  Transform& body(const std::string& name) { return rt.object(name)->transform(); }
  Animation& clips(const std::string& name) {
    return *rt.object(name)->getComponentInChildren<Animation>(true);
  }
  bool fell(const std::string& name) {
    Animation& a = clips(name);
    return a.isPlaying("Armature|fall_bridge_1") || a.isPlaying("Armature|fall_bridge_2");
  }
  bool landed(const std::string& name) {
    Animation& a = clips(name);
    return a.currentClip() == "Armature|puddle_fall" || a.currentClip() == "Armature|push_fall";
  }
  Vec3 boxSize(const std::string& name) { return rt.get<BoxCollider>(name)->size(); }

  double now() { return rt.world().time().time; }
  bool until(const std::function<bool()>& f, double maxSeconds) { return rt.until(f, maxSeconds); }
  // Runs frames until the meter's next tick has run (the target moves on every running
  // tick while it is away from its limits); false if none came within 0.2 s.
  bool untilTick() {
    const float before = target().value();
    const float rz = rope().localPosition().z;
    return until([&] { return target().value() != before || rope().localPosition().z != rz; }, 0.2);
  }
};

}  // namespace ft::test
