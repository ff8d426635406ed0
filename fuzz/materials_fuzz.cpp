// Feeds arbitrary bytes to the materials reader, textures looked up in the test palette.
// Anything but a MaterialError is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "view/materials.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ft::Materials lib = ft::Materials::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", FT_FUZZ_TEXTURES);
    for (const std::string& n : lib.names()) (void)lib.find(n)->transparent();
  } catch (const ft::MaterialError& e) {
    (void)e.what();
  }
  return 0;
}
