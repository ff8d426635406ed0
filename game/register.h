// Registers every behaviour of the game with the type registry (scene loading,
// buttons, delayed calls and inspection all go through it).
#pragma once

namespace ft {
class TypeRegistry;
void registerGameTypes(TypeRegistry& r);
}  // namespace ft
