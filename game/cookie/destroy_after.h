// Destroy_After: removes its object `seconds` of game time after the object wakes. The
// crumb effect template carries one, so the copies made at each broken piece go once
// their burst has settled.
#pragma once

#include "core/component.h"

namespace ft {

class TypeRegistry;

class Destroy_After : public Behaviour {
 public:
  float seconds = 2;
  void Start() override;
};

void registerDestroyAfter(TypeRegistry& r);

}  // namespace ft
