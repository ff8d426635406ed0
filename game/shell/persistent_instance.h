// The rule of the game's persistent singletons (sound manager, ad facade, ad adapter):
// the first copy becomes the instance and survives every scene load; a later copy,
// made when a scene that holds one loads again, is switched off at once (so none of
// its sources or routines runs for the frame before it goes) and destroyed.
#pragma once

#include "core/world.h"

namespace ft {

// Call from Awake. True when `self` is (or just became) the live instance.
template <class T>
bool claimPersistentInstance(T& self, Ref<T>& instance) {
  if (!instance) {
    instance = &self;
    self.world().dontDestroyOnLoad(self.gameObject());
    return true;
  }
  if (instance.get() == &self) return true;
  self.gameObject().setActive(false);
  self.world().destroy(self.gameObject());
  return false;
}

}  // namespace ft
