// Schemas of the red-light run's behaviours: the round manager GameManager, the
// runner, the finish line, the bots, the cutter blade and the two look behaviours.
#pragma once

namespace ft {
class TypeRegistry;
void registerRedLight(TypeRegistry& r);
}  // namespace ft
