#pragma once

namespace ft {

class TypeRegistry;

// Every behaviour of this mini-game.
void registerCookie(TypeRegistry& r);

}  // namespace ft
