// Feeds arbitrary bytes to the script parser, and each line to the watch parser.
// Any crash, sanitizer report or exception other than ScriptError is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/reflect.h"
#include "harness/script.h"
#include "harness/watch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ft::registerCoreTypes(ft::TypeRegistry::global());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    ft::Script s = ft::Script::parse(text, "fuzz.txt");
    for (const ft::ScriptAction& a : s.actions()) (void)a.text.size();
  } catch (const ft::ScriptError&) {
  }
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    try {
      (void)ft::Watch::parse(line, ft::TypeRegistry::global());
    } catch (const ft::ScriptError&) {
    }
  }
  return 0;
}
