// The shared JSON reader against the JSON library's own parser: on any input both must agree
// on accepting it and on the values read, except where the reader refuses on purpose (a key
// twice, a number out of range, deep nesting). A crash, sanitizer report or disagreement is a
// finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The library ends a // comment at a NUL byte and then reads on; a NUL is never JSON anyway.
  const bool compare = text.find('\0') == std::string_view::npos;
  std::unique_ptr<ft::JsonDoc> doc;
  bool refusedOnPurpose = false;
  try {
    doc = std::make_unique<ft::JsonDoc>(text, "fuzz.json");
  } catch (const ft::JsonError& e) {
    (void)e.what();
    refusedOnPurpose = e.fault() != ft::JsonFault::Syntax;
  }
  nlohmann::json theirs;
  bool theyAccept = true;
  try {
    theirs = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::exception&) {
    theyAccept = false;
  }
  if (!compare) return 0;
  if (doc) {
    if (!theyAccept || theirs != doc->root()) std::abort();
  } else if (theyAccept && !refusedOnPurpose) {
    std::abort();
  }
  return 0;
}
