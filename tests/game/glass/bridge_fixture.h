// A small glass bridge written in the test: the round manager with the start countdown
// and bot launcher, the ad facade, the shared interface, a start platform at z -3..3, a
// few rows of the real GlassRow prefab (row i centred at z = 5 + 3.5 i, lanes x = -/+1.72),
// the far platform with "FinishTrigger", "DeathTrigger" below, the jumper and any number
// of the real scripted bots. Options set the row tables, the round time and extra
// objects; the jumper's and bots' bodies are the shipped ones.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "../support/text_scenes.h"
#include "glass/ai_walking_jump.h"
#include "glass/break_glass.h"
#include "glass/glass_ui.h"
#include "glass/platform.h"
#include "glass_fixture.h"

namespace ft::test {

// Inputs for bridgeScene, which pastes the string fields unescaped into the scene's JSON, so each
// must be valid JSON at the spot where it lands. The defaults give a two-row bridge with a jumper
// and no bots.
struct BridgeOptions {
  // The number of entries is the number of rows, and entry i is the array given to row i.
  std::vector<std::string> tables{"[0]", "[1]"};  // LVL_Wise_Glass per row
  std::string levelTime = "[30, 30, 30]";
  // When false, the player, its confetti, the jump marker and the manager's player_Obj reference
  // are all left out together. The inherited player(), body() and at() look up "Player", so they
  // need this to stay true.
  bool jumper = true;
  // The start platform's top is at y 0 and the jumper's box begins at its own origin, so this
  // starts it 0.02 above the surface.
  Vec3 jumperAt{0, 0.02f, 0};
  int bots = 0;
  std::string extra;     // more objects, each followed by a comma
  // Lands inside "overrides", beside the "" entry that holds the row table, so each piece starts
  // with a comma and then its own key.
  std::string rowExtra;  // more overrides for every row, each after a comma
};

// Also used one past the last row to place the far side: with two rows, rowZ(2) is 12.
inline float rowZ(int i) {
  return 5 + 3.5f * static_cast<float>(i);
}

// Builds the scene text front to back. References use ids and may point to objects written further
// down, while tests find objects by name, so changing either breaks a different set of lookups.
inline std::string bridgeScene(const BridgeOptions& o) {
  std::ostringstream s;
  s << R"({"scene": "Bridge", "include": ["glass_bridge.json", "glass_shards.json", "glass_bots.json"],
  "objects": [
    {"id": "ads", "name": "Ads", "components": [{"type": "ADS_Manager"}]},
    {"id": "sndFall", "name": "FallSound", "components": [{"type": "AudioSource", "clip": "fall_down"}]},
    {"id": "sndJump", "name": "JumpSound", "components": [{"type": "AudioSource", "clip": "jump"}]},
    {"id": "sndTick", "name": "TickSound", "components": [{"type": "AudioSource", "clip": "tick"}]},
    {"id": "sndFast", "name": "FastSound", "components": [{"type": "AudioSource", "clip": "clock_fast"}]},
    {"id": "sndWin", "name": "WinSound", "components": [{"type": "AudioSource", "clip": "win"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "home", "name": "Home", "parent": "canvas", "components": [{"type": "UIRect"}]},
    {"id": "startButton", "name": "StartButton", "parent": "home", "components": [{"type": "UIRect"},
       {"type": "Button", "targets": [{"ref": "manager"}], "calls": ["Glass_GameManager.BT_TAP_TO_Start"]}]},
    {"id": "gameplay", "name": "Gameplay", "parent": "canvas", "active": false, "components": [{"type": "UIRect"}]},
    {"id": "clock", "name": "ClockText", "parent": "canvas", "components": [{"type": "UIRect"}, {"type": "Text"}]},
    {"id": "countdown", "name": "Countdown", "parent": "canvas", "active": false, "components": [{"type": "UIRect"}]},
    {"id": "countdownText", "name": "CountdownText", "parent": "countdown", "components": [{"type": "UIRect"}, {"type": "Text"}]},
    {"id": "fail", "name": "FailDialog", "parent": "canvas", "active": false, "components": [{"type": "UIRect"},
      {"type": "Fail_Reason", "Reason_TXT": {"ref": "failText", "component": "Text"}, "Lost_Text": "The glass gave way."}]},
    {"id": "failText", "name": "FailReason", "parent": "fail", "components": [{"type": "UIRect"}, {"type": "Text"}]},
    {"id": "complete", "name": "CompleteDialog", "parent": "canvas", "active": false, "components": [{"type": "UIRect"}]},
    {"id": "exit", "name": "ExitDialog", "parent": "canvas", "active": false, "components": [{"type": "UIRect"}]},
    {"id": "rate", "name": "RateDialog", "parent": "canvas", "active": false, "components": [{"type": "UIRect"}]},
    {"id": "manager", "name": "Manager", "components": [
      {"type": "Glass_GameManager", "LevelTime": )"
    << o.levelTime << R"(,
       "HomeScreen_Pannel": {"ref": "home"}, "Gameplay_Pannel": {"ref": "gameplay"},
       "Exit_Dialog": {"ref": "exit"}, "RateUs_Dialog": {"ref": "rate"},
       "Lvl_Fail_Dialog": {"ref": "fail"}, "LVL_Compl_Dialog": {"ref": "complete"},
       "Timer_TXT": {"ref": "clock"}, "ClockFAST_sound": {"ref": "sndFast"}, "Clock_sound": {"ref": "sndTick"},
       "FallDown_sound": {"ref": "sndFall"}, "TapTo_Move_Sound": {"ref": "sndJump"},
       "LvL_Win_sound": {"ref": "sndWin"})"
    << (o.jumper ? R"(, "player_Obj": {"ref": "player"})" : "") << R"(},
      {"type": "UI", "CountdownObject": {"ref": "countdown"}, "Countdown": {"ref": "countdownText"},
       "ALL_AI_BOT": [)";
  // The ids must match those given to the bot objects below. The separator goes before every entry
  // but the first, so zero bots leave an empty array.
  for (int i = 0; i < o.bots; ++i) s << (i ? ", " : "") << R"({"ref": "bot)" << i << R"("})";
  s << R"(]}]},
    {"id": "start", "name": "StartPlatform", "tag": "Platform", "position": [0, -0.5, 0], "scale": [8, 1, 6],
     "components": [{"type": "BoxCollider"}]},
)";
  const int n = static_cast<int>(o.tables.size());
  for (int i = 0; i < n; ++i)
    s << R"(    {"id": "row)" << i << R"(", "prefab": "GlassRow", "name": "Row)" << i
      << R"(", "position": [0, 0, )" << rowZ(i)
      << R"(], "overrides": {"": {"Glass_Random_Set": {"LVL_Wise_Glass": )" << o.tables[i] << "}}"
      << o.rowExtra << "}},\n";
  // Centre of the far platform, shared with the finish trigger so both cover the same ground. Two
  // rows give 13, so they span z 11 to 15; jumper tests repeat this sum to place the jumper there.
  const float far = rowZ(n) + 1;
  // The death trigger fills y -14 to -10 and z -20 to 40, so a much longer bridge would need a
  // larger one.
  s << R"(    {"id": "far", "name": "FarPlatform", "tag": "Platform", "position": [0, -0.5, )"
    << far << R"(], "scale": [8, 1, 4], "components": [{"type": "BoxCollider"}]},
    {"id": "finish", "name": "Finish", "tag": "FinishTrigger", "position": [0, 1, )"
    << far << R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 4]}]},
    {"id": "death", "name": "Death", "tag": "DeathTrigger", "position": [0, -12, 10],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 4, 60]}]},
)";
  // Bots stand in pairs, even ones at x -2.5 and odd ones at 2.5, each pair 1.2 further back. Bots
  // 0 and 1 are at z -1.5, bots 2 and 3 at -2.7; the platform ends at -3.
  for (int i = 0; i < o.bots; ++i)
    s << R"(    {"id": "bot)" << i << R"(", "prefab": "BridgeBot", "name": "Bot)" << i
      << R"(", "position": [)" << (i % 2 ? 2.5 : -2.5) << ", 0.02, " << -1.5 - 1.2 * (i / 2)
      << "]},\n";
  s << o.extra;
  if (o.jumper)
    s << R"(    {"id": "player", "name": "Player", "tag": "Player", "position": [)" << o.jumperAt.x
      << ", " << o.jumperAt.y << ", " << o.jumperAt.z << R"(],
     "components": [
       {"type": "Rigidbody", "mass": 0.5, "drag": 3, "freezeRotation": true},
       {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.5, 1.8, 0.4]},
       {"type": "Animator", "controller": "Jumper"},
       {"type": "Player", "PlayerAnimator": {"ref": "player"}, "Confetti": {"ref": "confetti"}, "JumpDistance": {"ref": "marker"}},
       {"type": "GlassBreaker"}]},
    {"id": "confetti", "name": "Confetti", "parent": "player", "active": false},
    {"id": "marker", "name": "JumpDistance"},
)";
  // Closes the list without a trailing comma, which lets every optional piece before it end in
  // one.
  s << R"(    {"id": "end", "name": "End"}
  ]})";
  return s.str();
}

// A run over one fixture bridge (the scene is named "Bridge").
struct BridgeRun : GlassRun {
  // The world is given this member's address, so a BridgeRun must not be copied or moved once
  // built.
  testing_support::TextScenes scenes{FT_SOURCE_ASSETS};
  // Registers the scene without opening it, so a test can still set the level or other stored
  // values before open().
  explicit BridgeRun(const BridgeOptions& o = {}, uint64_t seed = 1) : GlassRun(seed) {
    scenes.add("Bridge", bridgeScene(o));
    rt.world().setSceneSource(&scenes);
  }
  // Hides the base open(), so the call needs its qualifier and a BridgeRun opens just this scene
  // by default. It also runs the first frame.
  Glass_GameManager& open() { return GlassRun::open("Bridge"); }
  glass::UI& ui() { return *rt.get<glass::UI>("Manager"); }
  // The panel of a row: lane 0 left, 1 right; null once it broke.
  GameObject* panelObject(int row, int lane) {
    auto* r = rt.get<glass::Glass_Random_Set>("Row" + std::to_string(row));
    return r->Glass_Obj[static_cast<size_t>(lane)].get();
  }
  // Valid only while the panel is whole: panelObject gives null after a break, and this
  // dereferences it.
  glass::BreakGlass& panel(int row, int lane) {
    return *panelObject(row, lane)->getComponent<glass::BreakGlass>();
  }
  // Requires i below the bots option, since bots are named Bot0 upwards.
  glass::AI_Walking_Jump& bot(int i) {
    return *rt.get<glass::AI_Walking_Jump>("Bot" + std::to_string(i));
  }
};

}  // namespace ft::test
