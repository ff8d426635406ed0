// Feeds arbitrary bytes to the scene loader; what it accepts is built and stepped.
// Any crash, sanitizer report, leak or exception other than SceneLoadError is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/world.h"
#include "data/scene_loader.h"
#include "test_types.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ft::registerCoreTypes(ft::TypeRegistry::global());
  ft::testing_data::registerDataTestTypes(ft::TypeRegistry::global());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Includes resolve against the test fixtures' prefabs, cycles among them included.
  static const ft::SceneFiles files(FT_FUZZ_ASSETS);
  std::unique_ptr<ft::SceneDocument> doc;
  try {
    doc =
        files.prepareText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const ft::SceneLoadError& e) {
    (void)e.error().message();
    return 0;
  }
  ft::World world;
  world.logHub().setEcho(false);
  doc->build(world);
  (void)doc->objectNames();
  for (ft::GameObject* o : world.objects())
    if (auto* p = o->getComponent<ft::testing_data::Probe>(); p && p->spawn)
      world.instantiate(*p->spawn);
  world.step(1.0f / 60);
  return 0;
}
