// State-machine data: what an Animator runs (see animator.h for the runtime).
//
//   const ControllerData* c = AnimAssets::shared().controller("Runner");
//   c->parameterIndex("isWalking");   // -1 when absent
//
// A controller has bool and trigger parameters with defaults, and layers; a layer
// has states (name, clip, speed, loop), a default state and transitions. A
// transition goes from a state or from "any" state to a state when all its
// conditions hold (a bool equals a value, a trigger is set) and, when it has an
// exit time, once the state's normalized time reached it. Clip names are resolved
// when the controller is loaded, so a missing clip is a load error.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/clip.h"

namespace ft {

enum class ParamKind { Bool, Trigger };

struct ParamDef {
  std::string name;
  ParamKind kind = ParamKind::Bool;
  bool defaultValue = false;
};

struct Condition {
  int param = -1;     // index into ControllerData::parameters
  bool value = true;  // bools: the value it must have; triggers: always true
};

struct Transition {
  int from = -1;  // state index, or kAnyState
  int to = 0;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;  // normalized time of the source state
  // "any" transitions do not fire into the state that is already current unless set.
  bool canTransitionToSelf = false;
  static constexpr int kAnyState = -1;
};

struct StateDef {
  std::string name;
  std::string clipName;  // may be empty: the state poses nothing and lasts 1 s
  std::shared_ptr<const Clip> clip;
  float speed = 1;
  bool loop = true;
  // Seconds of clip time in one play of the state.
  float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

struct LayerDef {
  std::string name;
  int defaultState = 0;
  std::vector<StateDef> states;
  std::vector<Transition> transitions;  // "any" ones are checked first, then by file order
  int stateIndex(std::string_view n) const;
};

struct ControllerData {
  std::string name;
  std::string file;
  std::vector<ParamDef> parameters;
  std::vector<LayerDef> layers;
  int parameterIndex(std::string_view n) const;
};

}  // namespace ft
