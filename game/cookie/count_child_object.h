// Count_Child_Object: sits on the object of a cookie whose direct children are exactly
// its breakable pieces. When the cookie is shown (this object becomes enabled) it sets
// the round manager's Break_Target to the number of those children; children of
// children are not counted. Without a live round manager it does nothing.
#pragma once

#include "core/component.h"

namespace ft {

class TypeRegistry;

class Count_Child_Object : public Behaviour {
 public:
  void OnEnable() override;
};

void registerCountChildObject(TypeRegistry& r);

}  // namespace ft
