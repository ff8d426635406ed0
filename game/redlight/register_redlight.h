// Schemas of the red-light run's behaviours (the runner, the finish line, the bots, the
// cutter blade and the two look behaviours). The round manager GameManager registers
// with the other round managers.
#pragma once

namespace ft {
class TypeRegistry;
void registerRedLight(TypeRegistry& r);
}  // namespace ft
