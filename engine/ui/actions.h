// Bound actions of buttons and joystick events: parallel lists of target objects and
// call strings, run in list order.
//
//   targets = {panel, roundManager};
//   calls   = {"SetActive(false)", "TugWar_GameManager.BT_TAP_TO_Start"};
//
// A call is "Type.Operation" (an operation of that registered component type, on the
// first such component of the target, through the world's type registry) or
// "SetActive(true)" / "SetActive(false)" on the target object. Operations run even
// when the target is inactive or the component disabled, as a wired call would.
// An action that cannot be resolved (no target, unknown type, no such component on
// the target, unknown operation, malformed call) logs one line naming the owner and
// is skipped; the others still run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_object.h"
#include "core/ref.h"

namespace ft {

class TypeRegistry;
class World;

struct UiActions {
  const std::vector<Ref<GameObject>>& targets;
  const std::vector<std::string>& calls;
};

// Runs every action; `owner` names the widget in log lines, e.g. `Button "Play"`.
void runUiActions(World& w, const std::string& owner, UiActions actions);

// Why one call cannot run on `target`, or nothing when it can.
std::optional<std::string> uiActionProblem(const TypeRegistry& types, const GameObject* target,
                                           std::string_view call);

// Every problem of a list, one line each (including targets without a call), for
// scene checks that want to refuse bad wiring before the game runs.
std::vector<std::string> uiActionProblems(const TypeRegistry& types, const std::string& owner,
                                          UiActions actions);

}  // namespace ft
