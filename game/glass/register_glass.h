#pragma once

namespace ft {

class TypeRegistry;

// Every behaviour of this mini-game.
void registerGlass(TypeRegistry& r);

}  // namespace ft
