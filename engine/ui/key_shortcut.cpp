/*
 * Turns key strokes into presses of the Button on the same object. Key names are matched against
 * one fixed table twice: when the registered property is set, where unknown names are logged, and
 * again in each Update, where they are skipped silently.
 */
#include "ui/key_shortcut.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/game_object.h"
#include "core/input.h"
#include "core/log.h"
#include "core/reflect.h"
#include "ui/button.h"

namespace ft {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 10> kKeys{{{"Left", Key::Left},
                                                                  {"Right", Key::Right},
                                                                  {"Up", Key::Up},
                                                                  {"Down", Key::Down},
                                                                  {"W", Key::W},
                                                                  {"A", Key::A},
                                                                  {"S", Key::S},
                                                                  {"D", Key::D},
                                                                  {"Space", Key::Space},
                                                                  {"Enter", Key::Enter}}};

// The match is exact and case-sensitive: "Left" is found, "left" is not. Key::None doubles as the
// "unknown name" answer.
Key keyNamed(std::string_view name) {
  for (const auto& [n, k] : kKeys)
    if (n == name) return k;
  return Key::None;
}

}  // namespace

void KeyShortcut::Update() {
  bool down = false;
  for (const std::string& name : keys) {
    const Key k = keyNamed(name);
    if (k == Key::None) continue;
    // Results are or-ed together, so "A" and "Left" going down in the same frame give one press,
    // not two.
    down = down || Input::keyDown(k);
  }
  if (!down) return;
  Button* b = gameObject().getComponent<Button>();
  // Button::press() runs its actions unconditionally, so these checks have to be made here.
  if (b && b->interactable && b->isActiveAndEnabled()) b->press();
}

void registerKeyShortcut(TypeRegistry& r) {
  r.add<KeyShortcut>("KeyShortcut")
      .property<std::vector<std::string>>(
          "keys", [](const KeyShortcut& s) { return s.keys; },
          [](KeyShortcut& s, std::vector<std::string> v) {
            for (const std::string& name : v)
              if (keyNamed(name) == Key::None) log("KeyShortcut: unknown key \"" + name + "\"");
            // Unknown names are kept in the list, so reading the property back returns what was
            // written.
            s.keys = std::move(v);
          });
}

}  // namespace ft
