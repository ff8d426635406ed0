// A small doll-round scene built in the test: the round manager with its sounds, light
// indicators, laser, weather and blade objects, a 20 m field ("DeathZone", z 0..20) with
// the finish trigger past it (z 21.5..22.5), a wall block inside the field at x 6..10,
// z 5..5.5, the player's runner at the start and the stick, and any number of spawn
// points for the real bot template. Options set the light table and the round time.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "../support/text_scenes.h"
#include "redlight_fixture.h"

namespace ft::test {

// The three tables are JSON text, not parsed values. dollScene pastes them into the manager's
// component exactly as given, so each must be a complete JSON array, brackets included.
struct DollOptions {
  std::string walk = "[2, 3, 1, 4]";
  std::string stop = "[1, 2, 1.5, 0.5]";
  std::string levelTime = "[30, 30, 30, 30, 30, 30, 30, 30]";
  // Two units short of the field, which begins at z 0, so by default the runner starts outside it.
  // A test that needs the runner in the field sets this after calling opts.
  Vec3 player{0, 0, -2};
  std::vector<Vec3> spawns;  // one bot each
  // When false, the model and the main camera go too, since both are written as children of the
  // runner, and the stick gets no press or release calls.
  bool withPlayer = true;
  // Pasted straight after the last object, which has no comma behind it. Text given here must
  // therefore start with a comma and must not end with one.
  std::string extra;  // more objects, written at the end of the list
};

// Options with another light table, round time or no runner.
inline DollOptions opts(std::string walk, std::string stop,
                        std::string levelTime = "[30, 30, 30, 30, 30, 30, 30, 30]",
                        bool withPlayer = true) {
  // Only the tables and the runner switch are taken from the arguments. The start position, spawns
  // and extra objects keep their defaults until the caller changes them on the returned value.
  DollOptions o;
  o.walk = std::move(walk);
  o.stop = std::move(stop);
  o.levelTime = std::move(levelTime);
  o.withPlayer = withPlayer;
  return o;
}
inline DollOptions noPlayer() {
  // The tables are spelled out because the runner switch is the last parameter of opts. They
  // repeat the defaults of DollOptions, so a change there has to be made here as well.
  return opts("[2, 3, 1, 4]", "[1, 2, 1.5, 0.5]", "[30, 30, 30, 30, 30, 30, 30, 30]", false);
}

inline std::string dollScene(const DollOptions& o) {
  // One loop fills both streams, so the ids of the spawn objects and the manager's references to
  // them cannot drift apart.
  std::ostringstream spawnObjs, spawnRefs;
  for (size_t i = 0; i < o.spawns.size(); ++i) {
    const Vec3 p = o.spawns[i];
    // Each object ends with its own comma because more objects follow in the list. A first spawn
    // at {0, 0, -2.5} becomes id "sp0" with position [0, 0, -2.5].
    spawnObjs << R"(    {"id": "sp)" << i << R"(", "position": [)" << p.x << ", " << p.y << ", "
              << p.z << "]},\n";
    // The comma goes before each reference except the first, so the array is valid for any count:
    // two spawns give sp0 and sp1 with one comma between them, and none leaves an empty array.
    spawnRefs << (i ? ", " : "") << R"({"ref": "sp)" << i << R"("})";
  }
  std::ostringstream player;
  // Without a runner the stream stays empty and the canvas object follows directly. With one, the
  // text ends in a comma for the same reason as the spawn objects.
  if (o.withPlayer)
    player << R"(
    {"id": "player", "name": "Player", "tag": "Player", "position": [)"
           << o.player.x << ", " << o.player.y << ", " << o.player.z << R"(],
     "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "CharacterController", "center": [0, 0.95, 0], "radius": 0.32, "height": 1.85},
       {"type": "Animator", "controller": "Runner"},
       {"type": "AudioSource", "clip": "gunshot"},
       {"type": "PlayerMovement", "anim": {"ref": "player"}, "Anim_Obj": {"ref": "model"},
        "shoot": {"ref": "player"}, "deathZone": {"ref": "zone"}},
       {"type": "FirstPersonExample", "Joystic_Obj": {"ref": "stick"}}]},
    {"id": "model", "name": "Model", "parent": "player", "components": [
       {"type": "Animation", "clips": ["Armature|run_empty_5", "Armature|idle_empty_6", "Armature|win_6", "Armature|puddle_fall"]}]},
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "parent": "player", "position": [0, 3, -5],
     "components": [{"type": "Camera"}]},)";
  // The stick may refer to the id "player" only when that object is written. The other branch
  // still supplies a field, because the text before the insertion already ends with a comma.
  const std::string onPress =
      o.withPlayer
          ? R"("onPressTargets": [{"ref": "player"}], "onPressCalls": ["PlayerMovement.Walk_Start"],
        "onReleaseTargets": [{"ref": "player"}], "onReleaseCalls": ["PlayerMovement.Walk_Stop"])"
          : R"("handleRange": 60)";
  // References go by id, while the tests look objects up by name, so the two can't be swapped: id
  // "blade" has the name "Blade". No object here has the id "Bot"; it has to come from the
  // included file. The blade hangs under the cutter at z 60, well past the field and the finish,
  // so it touches nobody until a test moves it. The fail and complete dialogs start inactive,
  // which lets a test wait for them to appear.
  return R"({
  "scene": "Doll",
  "include": ["redlight_runners.json"],
  "objects": [
    {"id": "manager", "name": "Manager", "components": [
      {"type": "GameManager", "minutes": 1, "LevelTime": )" +
         o.levelTime + R"(,
       "WalkTime": )" +
         o.walk + R"(, "StopTime": )" + o.stop + R"(,
       "Head": {"ref": "head"}, "timeText": {"ref": "clock"},
       "dollSing": {"ref": "song"}, "dollHeadOff": {"ref": "headOff"}, "dollHeadOn": {"ref": "headOn"},
       "Gameover_sound": {"ref": "over"}, "LvL_Win_sound": {"ref": "win"},
       "Bot": {"ref": "Bot"}, "AI_Spawn_POS": [)" +
         spawnRefs.str() + R"(],
       "Lvl_Fail_Dialog": {"ref": "fail"}, "LVL_Compl_Dialog": {"ref": "complete"},
       "JoyStic_Obj": {"ref": "stick"}, "Tutorial_Obj": {"ref": "tutorial"},
       "Exit_Dialog": {"ref": "exit"}, "RateUs_Dialog": {"ref": "rate"}, "HomeScreen_Pannel": {"ref": "home"},
       "GreenLight_Obj": {"ref": "green"}, "RedLight_Obj": {"ref": "red"},
       "GreenLight_Obj_UI": {"ref": "greenUi"}, "RedLight_Obj_UI": {"ref": "redUi"},
       "Eye_Lazer_Obj": {"ref": "laser"}, "Rain_Obj": {"ref": "rain"}, "Snow_Obj": {"ref": "snow"},
       "Cutter_Blade_Obj": {"ref": "cutter"}, "Muzzel_Effect_Obj": [{"ref": "flash0"}, {"ref": "flash1"}],
       "LVL_NO_TXT": {"ref": "level"}, "Remain_Kill_TXT": {"ref": "remain"},
       "Fail_Reason_TXT": {"ref": "reason"}, "Win_Summary_TXT": {"ref": "summary"}}]},
    {"id": "song", "name": "Song", "components": [{"type": "AudioSource", "clip": "doll_song"}]},
    {"id": "headOff", "name": "HeadOff", "components": [{"type": "AudioSource", "clip": "head_turn_off"}]},
    {"id": "headOn", "name": "HeadOn", "components": [{"type": "AudioSource", "clip": "head_turn_on"}]},
    {"id": "over", "name": "Over", "components": [{"type": "AudioSource", "clip": "game_over"}]},
    {"id": "win", "name": "Win", "components": [{"type": "AudioSource", "clip": "win"}]},
    {"id": "head", "name": "Head", "position": [0, 5, 30]},
    {"id": "green", "name": "Green"}, {"id": "red", "name": "Red", "active": false},
    {"id": "laser", "name": "Laser", "active": false},
    {"id": "rain", "name": "Rain"}, {"id": "snow", "name": "Snow"},
    {"id": "flash0", "name": "Flash0", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]},
    {"id": "flash1", "name": "Flash1", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]},
    {"id": "ground", "name": "Ground", "position": [0, -0.5, 10], "scale": [40, 1, 80], "components": [{"type": "BoxCollider"}]},
    {"id": "block", "name": "Block", "position": [8, 1.5, 5.25], "scale": [4, 3, 0.5], "components": [{"type": "BoxCollider"}]},
    {"id": "zone", "name": "DeathZone", "position": [0, 1.5, 10],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 3, 20]}]},
    {"id": "finish", "name": "Finish", "tag": "FinishTrigger", "position": [0, 1.5, 22],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 3, 1]}, {"type": "Finish_LineCheck"}]},
    {"id": "target", "name": "TargetEnd", "position": [0, 0, 26]},
    {"id": "cutter", "name": "Cutter", "position": [0, 0, 60]},
    {"id": "blade", "name": "Blade", "parent": "cutter",
     "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                    {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 0.6]},
                    {"type": "Cutter_Detection_Check"}]},
)" + spawnObjs.str() +
         player.str() + R"(
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "clock", "name": "Clock", "parent": "canvas", "components": [{"type": "Text"}]},
    {"id": "level", "name": "LevelText", "parent": "canvas", "components": [{"type": "Text"}]},
    {"id": "remain", "name": "Remain", "parent": "canvas", "components": [{"type": "Text"}]},
    {"id": "greenUi", "name": "GreenUi", "parent": "canvas"},
    {"id": "redUi", "name": "RedUi", "parent": "canvas", "active": false},
    {"id": "tutorial", "name": "Tutorial", "parent": "canvas", "active": false},
    {"id": "stick", "name": "Joystick", "parent": "canvas", "active": false, "components": [
       {"type": "UIRect", "size": [200, 200]}, {"type": "Image"},
       {"type": "Joystick", )" +
         onPress + R"(}]},
    {"id": "home", "name": "Home", "parent": "canvas"},
    {"id": "fail", "name": "Fail", "parent": "canvas", "active": false},
    {"id": "reason", "name": "Reason", "parent": "fail", "components": [{"type": "Text"}]},
    {"id": "complete", "name": "Complete", "parent": "canvas", "active": false},
    {"id": "summary", "name": "Summary", "parent": "complete", "components": [{"type": "Text"}]},
    {"id": "exit", "name": "Exit", "parent": "canvas", "active": false},
    {"id": "rate", "name": "Rate", "parent": "canvas", "active": false})" +
         o.extra + R"(
  ]
})";
}

// The doll fixture scene under the runtime; start() does what the home screen's button
// does: hide the home screen, switch the stick on, Tap_ToStart.
struct DollRun : RedLightRun {
  // The world is given this member's address, so it has to stay alive and in place for as long as
  // scenes are loaded.
  testing_support::TextScenes scenes{FT_SOURCE_ASSETS};

  // The scene text is built once, here; changing the options afterwards has no effect on the run.
  // The name it is added under must match the one openDoll opens.
  explicit DollRun(const DollOptions& o = {}, uint64_t seed = 1) : RedLightRun(seed) {
    scenes.add("Doll", dollScene(o));
    rt.world().setSceneSource(&scenes);
  }
  // The level is set before the scene opens, so it is already in place when the scene's objects
  // start. Tables need enough entries for the level used: the tests that open level 3 with their
  // own round times give four.
  GameManager& openDoll(int level = 0) {
    setLevel(level);
    return open("Doll");
  }
  // ASSERT_TRUE needs a function returning void, and on failure it leaves only this function; the
  // calling test carries on with a round that was not started.
  void startRound() {
    rt.object("Home")->SetActive(false);
    rt.object("Joystick")->SetActive(true);
    ASSERT_TRUE(rt.call("Manager", "GameManager", "Tap_ToStart"));
  }
  // The result is dereferenced at once, so the name must belong to something in the scene that has
  // an AudioSource.
  AudioSource& sound(const std::string& name) { return *rt.get<AudioSource>(name); }
};

}  // namespace ft::test
