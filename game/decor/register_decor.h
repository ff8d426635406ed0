// The decorative behaviours: the flip-book, the spinner and the empty behaviour.
#pragma once

namespace ft {
class TypeRegistry;
void registerDecor(TypeRegistry& r);
}  // namespace ft
