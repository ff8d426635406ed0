// Cookie_Break: one tappable piece of a cookie. The player's tap reaches it through its
// MeshCollider (the engine's pointer press on the collider, OnPointerDown). The first tap
// that counts breaks the piece: the crack sound, one more broken piece for the round
// manager, a crumb effect at the piece, and the piece sinks, tilts and falls out of the
// cookie under its new rigid body. A tap on the piece tagged "Cookie" breaks it too, but
// first requests the failure execution (the round is lost).
//
// Rules: a piece counts once; a tap while no round manager exists or the round is not
// running is ignored and leaves the piece tappable. The piece is never removed.
#pragma once

#include "core/component.h"

namespace ft {

class TypeRegistry;

class Cookie_Break : public Behaviour {
 public:
  void OnPointerDown() override;
  bool touched() const { return IS_Touch; }

 private:
  void fallOut();
  bool IS_Touch = false;

  friend void registerCookieBreak(TypeRegistry& r);
};

void registerCookieBreak(TypeRegistry& r);

}  // namespace ft
