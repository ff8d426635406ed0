/*
 * Registers the empty behaviour under its name, with no fields.
 */
#include "decor/pe_destory_timed.h"

#include "core/reflect.h"

namespace ft {

void registerPEDestoryTimed(TypeRegistry& r) {
  r.add<PEDestoryTimed>("PEDestoryTimed");
}

}  // namespace ft
