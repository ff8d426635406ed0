#include "register.h"

#include "core/reflect.h"

namespace ft {

void registerGameTypes(TypeRegistry& r) {
  (void)r;  // each subsystem adds its register call here as it lands
}

}  // namespace ft
