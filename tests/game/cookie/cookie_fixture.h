// The cookie round under the headless runtime: the shipped scenes, or a small fixture
// scene written here, with every game type registered and helpers that act and look as
// a player does. Taps are pointer presses at a piece's place on screen, so they reach the
// piece through its collider exactly as a click or a touch does.
//
// The fixture: a camera looking straight down at the cookies from 6 units up, each cookie
// a "Shape" (tag "Cookie") at its middle and its pieces ("<cookie>.P<i>") on a ring round
// it, under a counted object; the failure execution with its marker, flash, figure and
// sounds; the home screen with its start button and the dialogs.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../support/text_scenes.h"
#include "anim/animation.h"
#include "audio/audio_source.h"
#include "cookie/cookie_break.h"
#include "cookie/cookie_game_manager.h"
#include "cookie/register_cookie.h"
#include "fx/particle_system.h"
#include "harness/runtime.h"
#include "physics/colliders.h"
#include "physics/rigidbody.h"
#include "register.h"
#include "shell/progress_keys.h"
#include "ui/graphics.h"
#include "view/camera.h"

namespace ft::test {

inline void registerCookieTestTypes(TypeRegistry& r) {
  registerGameTypes(r);
  registerCookie(r);
}

struct FixtureCookie {
  std::string name = "C1";
  int pieces = 3;
  bool counted = true;  // the pieces' parent carries Count_Child_Object
};

struct CookieFixture {
  std::vector<FixtureCookie> cookies{FixtureCookie{}};
  std::string levelTime = "[30, 30, 30]";
  std::string camRotation = "[90, 0, 0]";
  std::string markerRotation = "[20, 40, 0]";
  bool stage = false;  // with Cookie_Stage, the hint, the shot's flash and the confetti
};

inline std::string cookieScene(const CookieFixture& f) {
  std::ostringstream objs, refs;
  const char* box =
      R"([[-0.25, 0.03, -0.25], [0.25, 0.03, -0.25], [0.25, 0.03, 0.25], [-0.25, 0.03, 0.25],
      [-0.25, -0.03, -0.25], [0.25, -0.03, -0.25], [0.25, -0.03, 0.25], [-0.25, -0.03, 0.25]])";
  for (size_t c = 0; c < f.cookies.size(); ++c) {
    const FixtureCookie& k = f.cookies[c];
    refs << (c ? ", " : "") << R"({"ref": ")" << k.name << R"("})";
    objs << R"(    {"id": ")" << k.name << R"(", "active": false},
    {"id": ")"
         << k.name << R"(.Shape", "parent": ")" << k.name << R"(", "tag": "Cookie",
     "components": [{"type": "MeshCollider", "points": )"
         << box << R"(}, {"type": "Cookie_Break"}]},
    {"id": ")"
         << k.name << R"(.Pieces", "parent": ")" << k.name << R"(", "components": [)"
         << (k.counted ? R"({"type": "Count_Child_Object"})" : "") << "]},\n";
    for (int i = 0; i < k.pieces; ++i) {
      const double a = 2 * 3.14159265 * i / std::max(k.pieces, 1);
      objs << R"(    {"id": ")" << k.name << ".P" << i << R"(", "parent": ")" << k.name
           << R"(.Pieces", "position": [)" << 1.3 * std::cos(a) << ", 0, " << 1.3 * std::sin(a)
           << R"(], "rotation": [0, 30, 0],
     "components": [{"type": "MeshCollider", "points": )"
           << box << R"(}, {"type": "Cookie_Break"}]},
)";
    }
  }
  const std::string stage = !f.stage ? "" : R"(,
    {"id": "stage", "name": "Stage", "components": [
      {"type": "Cookie_Stage", "Execution": {"ref": "execution", "component": "Cookie_Fail_Kill_Player"},
       "Hide_On_End": [{"ref": "hint"}, {"ref": "clock"}], "Flash": {"ref": "shotFlash", "component": "Image"},
       "Show_On_Win": [{"ref": "confetti"}], "Lift_Height": 0.5, "Lift_Seconds": 1}]},
    {"id": "confetti", "name": "Confetti", "active": false},
    {"id": "hint", "name": "Hint", "parent": "gameplay", "components": [{"type": "Text"}]},
    {"id": "shotFlash", "name": "ShotFlash", "parent": "canvas", "active": false, "components": [
       {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image", "color": "#ffffff00", "raycastTarget": false}]})";
  return R"({
  "scene": "CookieFix",
  "prefabs": [
    {"id": "Crumbs", "components": [{"type": "ParticleSystem", "looping": false, "rateOverTime": 0, "burstCount": 5}]}
  ],
  "objects": [
    {"id": "manager", "name": "Manager", "components": [
      {"type": "Cookie_Game_Manager", "LevelTime": )" +
         f.levelTime + R"(,
       "Main_Cam_Obj": {"ref": "cam"}, "Gameplay_Pannel": {"ref": "gameplay"}, "HomeScreen_Pannel": {"ref": "home"},
       "Exit_Dialog": {"ref": "exit"}, "Lvl_Fail_Dialog": {"ref": "fail"}, "LVL_Compl_Dialog": {"ref": "complete"},
       "RateUs_Dialog": {"ref": "rate"}, "All_Cookie_Obj": [)" +
         refs.str() + R"(], "Break_Particle_Obj": {"ref": "Crumbs"},
       "Timer_TXT": {"ref": "clock"}, "Gameover_sound": {"ref": "over"}, "LvL_Win_sound": {"ref": "win"},
       "CookieBreak_sound": {"ref": "crack"}, "Clock_sound": {"ref": "tick"}, "ClockFAST_sound": {"ref": "fast"},
       "Player_Sad_Sound": {"ref": "sad"}, "Kill_Player_Function_Obj": {"ref": "execution"}}]},
    {"id": "crack", "name": "Crack", "components": [{"type": "AudioSource", "clip": "cookie_break"}]},
    {"id": "over", "name": "Over", "components": [{"type": "AudioSource", "clip": "game_over"}]},
    {"id": "win", "name": "Win", "components": [{"type": "AudioSource", "clip": "win"}]},
    {"id": "tick", "name": "Tick", "components": [{"type": "AudioSource", "clip": "tick"}]},
    {"id": "fast", "name": "Fast", "components": [{"type": "AudioSource", "clip": "clock_fast", "loop": true}]},
    {"id": "sad", "name": "Sad", "components": [{"type": "AudioSource", "clip": "sad"}]},
    {"id": "shot", "name": "Shot", "components": [{"type": "AudioSource", "clip": "gunshot"}]},
    {"id": "cam", "name": "Cam", "tag": "MainCamera", "position": [0, 6, 0], "rotation": )" +
         f.camRotation + R"(,
     "components": [{"type": "Camera"}]},
    {"id": "marker", "name": "Marker", "position": [4, 3, -5], "rotation": )" +
         f.markerRotation + R"(},
    {"id": "flash", "name": "Flash", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 0.1, "rateOverTime": 0, "burstCount": 4}]},
    {"id": "blood", "name": "Blood", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 0.1, "rateOverTime": 0, "burstCount": 4}]},
    {"id": "figure", "name": "Figure", "components": [{"type": "Animation", "clips": ["Armature|idle_empty_6", "Armature|puddle_fall"], "defaultClip": "Armature|idle_empty_6"}]},
    {"id": "execution", "name": "Execution", "active": false, "components": [
      {"type": "Cookie_Fail_Kill_Player", "Main_Cam": {"ref": "cam"}, "Target_Cam_POS": {"ref": "marker"},
       "Muzzel_Effect_Obj": {"ref": "flash"}, "PlayerAnim": {"ref": "figure", "component": "Animation"},
       "Shoot_sound": {"ref": "shot"}, "Blood_Particle": {"ref": "blood", "component": "ParticleSystem"}}]},
)" + objs.str() +
         R"(    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "clock", "name": "Clock", "parent": "canvas", "components": [{"type": "Text"}]},
    {"id": "gameplay", "name": "Gameplay", "parent": "canvas", "active": false},
    {"id": "home", "name": "Home", "parent": "canvas"},
    {"id": "start", "name": "StartButton", "parent": "home", "components": [
       {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [50, 50]},
       {"type": "Image"},
       {"type": "Button", "targets": [{"ref": "manager"}], "calls": ["Cookie_Game_Manager.BT_Select_Cookie"]}]},
    {"id": "exit", "name": "Exit", "parent": "canvas", "active": false},
    {"id": "fail", "name": "Fail", "parent": "canvas", "active": false},
    {"id": "complete", "name": "Complete", "parent": "canvas", "active": false},
    {"id": "rate", "name": "Rate", "parent": "canvas", "active": false})" +
         stage + R"(
  ]
})";
}

struct CookieRun {
  Runtime rt;
  testing_support::TextScenes scenes{FT_SOURCE_ASSETS};

  explicit CookieRun(uint64_t seed = 1) : rt(options(seed)) {}
  static RuntimeOptions options(uint64_t seed) {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.seed = seed;
    o.registerTypes = registerCookieTestTypes;
    return o;
  }

  // Opens the fixture and runs its first frame (the scene start).
  Cookie_Game_Manager& openFixture(const CookieFixture& f = {}) {
    scenes.add("CookieFix", cookieScene(f));
    rt.world().setSceneSource(&scenes);
    rt.open("CookieFix");
    rt.frame();
    return gm();
  }
  // Opens a shipped scene and runs its first frame.
  Cookie_Game_Manager& open(const std::string& scene = "Cookie") {
    rt.open(scene);
    rt.frame();
    return gm();
  }
  Cookie_Game_Manager& gm() { return *Cookie_Game_Manager::instance.get(); }
  void start() {
    rt.press("StartButton");
    rt.frame();
  }

  GameObject& obj(const std::string& name) {
    GameObject* o = rt.object(name);
    if (!o) throw std::out_of_range("no object " + name);
    return *o;
  }
  Cookie_Break& piece(const std::string& name) { return *obj(name).getComponent<Cookie_Break>(); }
  bool active(const std::string& name) { return obj(name).activeInHierarchy(); }
  double now() { return rt.world().time().time; }
  bool until(const std::function<bool()>& f, double maxSeconds) { return rt.until(f, maxSeconds); }

  // Where the player sees the piece: its collider's top face, in screen pixels.
  static Vec2 spot(GameObject& o) {
    const auto* c = o.getComponent<MeshCollider>();
    float top = -1e9f;
    for (Vec3 p : c->points()) top = std::max(top, p.y);
    const Vec3 s = Camera::main()->worldToScreenPoint(o.transform().transformPoint({0, top, 0}));
    return {s.x, s.y};
  }
  // Queues a pointer press on the piece for the next frame (as a click or a touch).
  void pressOn(GameObject& o) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerDown;
    e.pos = spot(o);
    rt.world().queueInput(e);
  }
  void pressOn(const std::string& name) { pressOn(obj(name)); }
  // Taps the piece and runs the frame that takes the tap.
  void tap(GameObject& o) {
    pressOn(o);
    rt.frame();
  }
  void tap(const std::string& name) { tap(obj(name)); }
  std::vector<GameObject*> crumbObjects() {
    std::vector<GameObject*> out;
    for (GameObject* o : rt.world().objects())
      if (o->name().rfind("Crumbs", 0) == 0) out.push_back(o);
    return out;
  }
  int crumbs() { return static_cast<int>(crumbObjects().size()); }
};

}  // namespace ft::test
