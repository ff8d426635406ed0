// Button: a pressable widget that runs its bound actions (see actions.h).
//
//   auto* b = startObj.addComponent<Button>();     // with an Image for its face
//   b->targets = {home, manager};
//   b->calls = {"SetActive(false)", "GameManager.Tap_ToStart"};
//   b->press();                                    // runs both, in order
//
// Rules:
// - The UI system presses a button on PointerDown over it (not on release): every
//   tap counts at once, which the tapping games need, and a phone tap behaves the
//   same as a click. The pressed colour shows until the pointer goes up.
// - Only an interactable button on an active object under an active canvas is
//   pressed by the pointer or by PressWidget; press() itself always runs the actions.
// - The colours tint every graphic on the button's own object: disabledColor when not
//   interactable, else pressed, hover (desktop pointer over it), normal.
// - defaultButton marks the button that Space/Enter press on the desktop
//   (UiSystem::pressDefaultButton); on a modal canvas also the back key.
// - onPress is code's own listener (an engine overlay's); it runs after the bound calls
//   and is neither saved in scenes nor copied by Instantiate.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class UiSystem;

class Button : public Component {
 public:
  bool interactable = true;
  Color normalColor = Color::white();
  Color hoverColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<Ref<GameObject>> targets;
  std::vector<std::string> calls;
  bool defaultButton = false;
  std::function<void()> onPress;

  // Runs the actions in order; unresolvable ones log a line naming this button.
  void press();
  // Problems of the wiring, one line each; empty when every action resolves.
  std::vector<std::string> actionProblems() const;

  Color tint() const;
  bool hovered() const { return hovered_; }
  bool held() const { return held_; }

 private:
  friend class UiSystem;
  bool hovered_ = false;
  bool held_ = false;
};

}  // namespace ft
