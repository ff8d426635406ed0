// KeyShortcut: keys that press the Button on the same object, as a tap on it would.
//
//   {"type": "Button", ...}, {"type": "KeyShortcut", "keys": ["A", "Left"]}
//
// Rules: a key counts on the frame it goes down (a held key is one press); the button
// is pressed only while it is interactable and its object active, like a pointer
// press. Key names: Left, Right, Up, Down, W, A, S, D, Space, Enter; an unknown name
// logs one line and is ignored. The desktop maps a game controller's shoulder buttons
// to Left and Right.
#pragma once

#include <string>
#include <vector>

#include "core/component.h"

namespace ft {

class TypeRegistry;

class KeyShortcut : public Behaviour {
 public:
  std::vector<std::string> keys;

  void Update() override;
};

void registerKeyShortcut(TypeRegistry& r);

}  // namespace ft
