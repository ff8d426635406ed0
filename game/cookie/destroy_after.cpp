/*
 * Schedules the removal once, in Start, so later changes to the delay have no effect; negative
 * delays count as zero.
 */
#include "cookie/destroy_after.h"

#include <algorithm>

#include "core/reflect.h"
#include "core/world.h"

namespace ft {

void Destroy_After::Start() {
  world().destroy(gameObject(), std::max(seconds, 0.0f));
}

void registerDestroyAfter(TypeRegistry& r) {
  r.add<Destroy_After>("Destroy_After").field("seconds", &Destroy_After::seconds);
}

}  // namespace ft
