// Deployment settings: the values a build is shipped or run with (product name, package id,
// store host, ad account key and unit ids, the simulated ad network's timings). Not progress:
// progress lives in Prefs.
//
//   Settings s = Settings::load(assetsRoot(), userFileFromCommandLine);   // may throw
//   std::string unit = s.getString("ads.rewardedUnit");
//   float latency = s.getFloat("ads.simulated.loadLatency", 1.0f);
//   log("ads key: " + s.redacted("ads.sdkKey"));                  // never the key itself
//
// Precedence, lowest first: built-in defaults < <assetsRoot>/settings.json < the user settings
// file (--settings FILE) < environment variables. The variable of a key is FOURTRIALS_ + the key
// upper-cased with dots turned into underscores: ads.sdkKey -> FOURTRIALS_ADS_SDKKEY. The
// environment overrides only keys that the defaults or a file name.
//
// Rules and limits:
// - A file is a JSON object (comments allowed); nested objects name dotted keys
//   ({"ads": {"sdkKey": "..."}} is ads.sdkKey). Values are strings, numbers or booleans.
// - A malformed file, a missing user file, an array or null value, or a value of the wrong kind
//   for a built-in key (text where a number is expected) throws SettingsError naming the file or
//   variable and the key. Keys the defaults do not know are kept and listed in warnings().
// - Typed getters return the default argument for an absent key and throw SettingsError for a
//   value that does not convert (getInt of "abc" or of 2.5).
// - Secret keys (ads.sdkKey, and any marked with markSecret) must never reach the log: use
//   redacted() or summary() for diagnostics. getString still returns the real value.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ft {

class SettingsError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// Looks up an environment variable by name; empty optional when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
// The process environment (std::getenv).
EnvLookup processEnvironment();

// A diagnostic stand-in for a secret: "<empty>", "<placeholder>" for a YOUR_... value, or
// "<set, N chars>". Never contains any character of the value.
std::string redactSecret(std::string_view value);

class Settings {
 public:
  using Value = std::variant<bool, long long, double, std::string>;

  // The built-in defaults alone; assets/settings.json ships the same values.
  static Settings builtInDefaults();
  // Defaults, then <assetsRoot>/settings.json when it exists, then `userFile` (which must
  // exist), then the environment. Throws SettingsError.
  static Settings load(const std::filesystem::path& assetsRoot,
                       const std::optional<std::filesystem::path>& userFile = std::nullopt,
                       const EnvLookup& env = processEnvironment());

  // Merge one layer over the current values. Throw SettingsError naming `sourceName`.
  void mergeFile(const std::filesystem::path& file);
  void mergeJson(std::string_view text, const std::string& sourceName);
  void mergeEnvironment(const EnvLookup& env);

  void set(const std::string& key, Value v, std::string source = "code");
  bool has(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  bool getBool(std::string_view key, bool def = false) const;

  // Where the current value came from: "default", a file path, or "environment NAME".
  std::string sourceOf(std::string_view key) const;
  std::vector<std::string> keys() const;

  void markSecret(const std::string& key) { secrets_.insert(key); }
  bool isSecret(std::string_view key) const;
  // The value as text for diagnostics; secrets come out as redactSecret(value).
  std::string redacted(std::string_view key) const;
  // One line per key, "key = value (source)", secrets redacted. Safe to log.
  std::vector<std::string> summary() const;
  // Unknown keys met while merging files or set(): safe to log (names only).
  const std::vector<std::string>& warnings() const { return warnings_; }

  // FOURTRIALS_ADS_SDKKEY for ads.sdkKey.
  static std::string envName(std::string_view key);

 private:
  struct Entry {
    Value value;
    std::string source;
  };
  const Entry* find(std::string_view key) const;
  void put(const std::string& key, Value v, const std::string& source);

  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string, std::less<>> known_;  // keys of the built-in defaults
  std::set<std::string, std::less<>> secrets_;
  std::vector<std::string> warnings_;
};

}  // namespace ft
