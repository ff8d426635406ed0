#pragma once

namespace ft {

class TypeRegistry;

// Every behaviour of this mini-game.
void registerTugWar(TypeRegistry& r);

}  // namespace ft
