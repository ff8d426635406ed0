/*
 * Hands a button's paired target and call lists to the shared action code, and derives its tint
 * from its state flags.
 */
#include "ui/button.h"

#include "core/world.h"
#include "ui/actions.h"

namespace ft {

void Button::press() {
  runUiActions(world(), "Button \"" + gameObject().name() + "\"", UiActions{targets, calls});
  if (onPress) onPress();
}

std::vector<std::string> Button::actionProblems() const {
  return uiActionProblems(world().types(), "Button \"" + gameObject().name() + "\"",
                          UiActions{targets, calls});
}

Color Button::tint() const {
  // Order matters: a button made non-interactable while held shows disabledColor.
  if (!interactable) return disabledColor;
  if (held_) return pressedColor;
  if (hovered_) return hoverColor;
  return normalColor;
}

}  // namespace ft
