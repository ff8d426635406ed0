// Feeds arbitrary bytes to the controller reader, its states resolving clips from the test
// fixtures. Anything but an AnimDataError is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "anim/anim_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ft::ClipLibrary clips(FT_FUZZ_CLIPS);
  try {
    auto list = ft::parseControllerText(std::string_view(reinterpret_cast<const char*>(data), size),
                                        "fuzz.json", clips);
    for (const ft::ControllerData& c : list)
      for (const ft::ParamDef& p : c.parameters) (void)c.parameterIndex(p.name);
  } catch (const ft::AnimDataError& e) {
    (void)e.what();
  }
  return 0;
}
