#include "glass/glass_random_set.h"

#include <string>

#include "core/world.h"
#include "glass/break_glass.h"
#include "glass/platform.h"
#include "shell/progress_keys.h"

namespace ft::glass {

namespace {

// Marks one panel; a missing panel or component is skipped (bad scene data, no crash).
void mark(const Ref<GameObject>& panel, bool fragile) {
  GameObject* o = panel.get();
  if (!o) return;
  if (auto* g = o->getComponent<BreakGlass>()) g->BreakByImpulse = fragile;
  if (auto* p = o->getComponent<Platform>())
    p->type = fragile ? PlatformType::Fragile : PlatformType::Sturdy;
}

}  // namespace

void Glass_Random_Set::Awake() {
  layout();
}

void Glass_Random_Set::layout() {
  int pick = Random::range(0, static_cast<int>(Glass_Obj.size()));
  const int level = Prefs::getInt(keys::GLASS_LEVEL_NUMBER);
  if (level >= 0 && static_cast<size_t>(level) < LVL_Wise_Glass.size())
    pick = LVL_Wise_Glass[static_cast<size_t>(level)];
  // A row needs both panels for a pick of 0 or 1; with fewer it stays as set.
  if ((pick == 0 || pick == 1) && Glass_Obj.size() >= 2) {
    const size_t fragile = static_cast<size_t>(pick);
    mark(Glass_Obj[fragile], true);
    mark(Glass_Obj[1 - fragile], false);
  }
  pick_ = pick;
  log("RANDOM : " + std::to_string(pick));
}

void registerGlassRandomSet(TypeRegistry& r) {
  r.add<Glass_Random_Set>("Glass_Random_Set")
      .field("Glass_Obj", &Glass_Random_Set::Glass_Obj, Need::Required)
      .field("LVL_Wise_Glass", &Glass_Random_Set::LVL_Wise_Glass);
}

}  // namespace ft::glass
