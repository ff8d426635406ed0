// Feeds arbitrary bytes to the settings reader as a user file; what it accepts is read back.
// Anything but a SettingsError (a crash, an abort, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ft::Settings s = ft::Settings::builtInDefaults();
  try {
    s.mergeJson(text, "fuzz.json");
  } catch (const ft::SettingsError& e) {
    (void)e.what();
    return 0;
  }
  for (const std::string& key : s.keys()) (void)s.redacted(key);
  try {
    (void)s.getFloat("ads.simulated.loadLatency");
    (void)s.getBool("ads.simulated.autoClose");
    (void)s.getInt("ads.simulated.showDuration");
  } catch (const ft::SettingsError&) {
  }
  return 0;
}
