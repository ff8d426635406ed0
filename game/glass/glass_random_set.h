// Glass_Random_Set: the layout of one bridge row at scene start. It decides which of
// the row's two panels is fragile: by the row's table for the stored glass level, or
// by a random pick once the level is past the table.
//
//   Row object: Glass_Obj = [left panel, right panel] (each with Platform and
//   BreakGlass), LVL_Wise_Glass = [1, 0, 0, 1, ...] (the fragile panel per level).
//
// Rules: the draw spans the whole Glass_Obj array and is always made; a pick of 0 or
// 1 makes that panel fragile (BreakByImpulse, Fragile) and the other sturdy; any other
// value leaves both panels as the scene set them. "RANDOM : <pick>" is logged in
// every case. The layout runs in Awake, before any panel's first frame: a panel's own
// start step (the obstacle rule, the blink hint) then always sees its row's layout.
#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace ft {
class TypeRegistry;
}

namespace ft::glass {

class Glass_Random_Set : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Glass_Obj;
  std::vector<int> LVL_Wise_Glass;

  void Awake() override;

  // The pick this row made at scene start (for tests and the bench).
  int pick() const { return pick_; }

 private:
  void layout();
  int pick_ = -1;
};

void registerGlassRandomSet(TypeRegistry& r);

}  // namespace ft::glass
