// Feeds arbitrary bytes to the clip reader; what it accepts is sampled across its length and
// beyond. Anything but an AnimDataError is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "anim/anim_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ft::Clip> clips;
  try {
    clips =
        ft::parseClipText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const ft::AnimDataError& e) {
    (void)e.what();
    return 0;
  }
  for (const ft::Clip& c : clips)
    for (float t : {-1.0f, 0.0f, 0.37f * c.length, c.length, 2.5f * c.length + 1}) {
      float w = c.wrapTime(t);
      for (const ft::Track& tr : c.tracks) {
        if (!tr.vec3s.empty()) (void)tr.sampleVec3(w);
        if (!tr.quats.empty()) (void)tr.sampleQuat(w);
        if (!tr.flags.empty()) (void)tr.sampleFlag(w);
      }
    }
  return 0;
}
