/*
 * Forwards the engine's type registration to registerCoreTypes, adding no types of its own.
 */
#include "core/reflect.h"
#include "core/world.h"
#include "harness/runtime.h"

namespace ft {

void registerEngineTypes(TypeRegistry& r) { registerCoreTypes(r); }

void installHeadlessEngine(World& w, bool deviceAudio) {
  (void)w;
  (void)deviceAudio;
}

}  // namespace ft
