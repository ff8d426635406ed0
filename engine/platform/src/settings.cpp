/*
 * Holds settings under flat dotted keys, each entry with its value and the source that last set
 * it. load() starts from the built-in defaults and lays the shipped file, the user's file and the
 * environment over them, so the later layer wins. A default also fixes the kind of value its key
 * accepts, while a key without a default is stored as given. Each merge checks its whole layer
 * before put() stores anything, so an error leaves the entries unchanged. The typed getters
 * convert once more on reading and name the recorded source when a value does not fit.
 */
#include "platform/settings.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "core/json_reader.h"

namespace ft {

namespace {

using Value = Settings::Value;

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// The whole trimmed text must be a number: " 42 " gives 42, while "12px" and "1.5" stop early and
// give nothing. from_chars takes no leading '+' and reports overflow through `ec`, so "+5" and
// numbers too large for long long are refused as well.
std::optional<long long> parseInt(std::string_view text) {
  std::string t = trim(text);
  long long v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<double> parseDouble(std::string_view text) {
  std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // strtod also reads "inf" and "nan" and turns "1e999" into infinity, so a full match is not
  // enough and the result must be finite too.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> parseBool(std::string_view text) {
  std::string t = lower(trim(text));
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  return std::nullopt;
}

std::string formatDouble(double d) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, p) : std::to_string(d);
}

std::string toText(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return formatDouble(*d);
  return std::get<std::string>(v);
}

// Integers and doubles share one name because conformTo() accepts either where a number is
// expected.
const char* kindName(const Value& v) {
  if (std::holds_alternative<bool>(v)) return "a boolean";
  if (std::holds_alternative<std::string>(v)) return "a string";
  return "a number";
}

// For faults found outside a JSON document, in the environment, in set() or in a getter, where the
// source and the key are what locates the value.
[[noreturn]] void fail(const std::string& source, std::string_view key, const std::string& what) {
  throw SettingsError(jsonMessage({source, 0, 0, {}, std::string(key)}, what));
}

// Converts `v` to the kind of `like` (a built-in default), or empty when it does not fit.
std::optional<Value> conformTo(const Value& like, const Value& v) {
  // Nothing is turned into a string here: the number 5 for app.productName is an error, not "5".
  if (std::holds_alternative<std::string>(like)) {
    if (std::holds_alternative<std::string>(v)) return v;
    return std::nullopt;
  }
  // A JSON number is refused even when it is 0 or 1, but the string "1" fits. Environment values
  // arrive as strings, so they depend on this conversion.
  if (std::holds_alternative<bool>(like)) {
    if (std::holds_alternative<bool>(v)) return v;
    if (auto* s = std::get_if<std::string>(&v))
      if (auto b = parseBool(*s)) return Value(*b);
    return std::nullopt;
  }
  // Numbers: keep ints as ints where the text or value is integral.
  if (std::holds_alternative<long long>(v) || std::holds_alternative<double>(v)) return v;
  // The integer reading goes first: "5" becomes the integer 5, while "0.5" and "1e3" fail
  // parseInt() and become doubles. A key whose default is a double may therefore hold an integer,
  // which getFloat() allows for.
  if (auto* s = std::get_if<std::string>(&v)) {
    if (auto i = parseInt(*s)) return Value(*i);
    if (auto d = parseDouble(*s)) return Value(*d);
  }
  return std::nullopt;
}

// A name that can only be a host: dot-separated labels of letters, digits and inner '-'. The
// store addresses are built from it, so a user name, port, path or anything a shell would read
// is refused here, before any address is made.
bool isHostName(std::string_view h) {
  // 253 and 63 are the DNS length limits for a whole name and for one label. Empty labels are
  // refused below, so "a..b" and "a.com." with its trailing dot both fail.
  if (h.empty() || h.size() > 253) return false;
  size_t start = 0;
  for (;;) {
    size_t dot = h.find('.', start);
    std::string_view label = h.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// The fault of a value that has the right kind for its key but not the right form; "" if none.
std::string formFault(std::string_view key, const Value& v) {
  if (key == "store.host") {
    // std::get cannot throw here, because callers run conformTo() first and the default of
    // store.host is a string. The message quotes at most 80 characters of the value.
    const std::string& h = std::get<std::string>(v);
    if (!isHostName(h))
      return "'" + h.substr(0, 80) + "' is not a host name (such as store.example.com)";
  }
  return {};
}

// `at` points into the parsed document, so a FlatValue must not outlive its JsonDoc; mergeJson()
// keeps both in the same block.
struct FlatValue {
  std::string key;
  Value value;
  const nlohmann::json* at;  // where the file wrote it
};

// Nested objects become dotted keys: {"ads": {"simulated": {"fillRate": 1}}} yields
// "ads.simulated.fillRate" with the integer 1. A key that already contains dots is kept as
// written, so both spellings meet in the same name. An empty object adds nothing, and null or an
// array is an error.
void flatten(const nlohmann::json& j, const std::string& prefix, const JsonAt& at,
             std::vector<FlatValue>& out) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const nlohmann::json& v = it.value();
    if (it.key().empty()) at.at(prefix).fail("empty key name", &v);
    if (v.is_object()) {
      flatten(v, key, at, out);
    } else if (v.is_boolean()) {
      out.push_back({key, Value(v.get<bool>()), &v});
    } else if (v.is_number_integer()) {
      // is_number() is true for integers too, so this test has to come before it to keep them as
      // long long.
      out.push_back({key, Value(v.get<long long>()), &v});
    } else if (v.is_number()) {
      out.push_back({key, Value(v.get<double>()), &v});
    } else if (v.is_string()) {
      out.push_back({key, Value(v.get<std::string>()), &v});
    } else {
      at.at(key).fail(
          std::string("a setting is a string, a number or a boolean, not ") + jsonKindName(v), &v);
    }
  }
}

struct Default {
  const char* key;
  Value value;
};

// The type of each value is the kind that files, the environment and set() must fit, so changing a
// number to a string here changes what they may contain. Adding a key here also ends the
// unknown-key warning for it.
const std::vector<Default>& defaults() {
  static const std::vector<Default> d = {
      {"app.productName", std::string("Four Trials")},
      {"app.packageId", std::string("com.example.fourtrials")},
      {"app.companyName", std::string("ExampleCompany")},
      {"store.host", std::string("store.example.com")},
      {"ads.sdkKey", std::string("YOUR_SDK_KEY")},
      {"ads.interstitialUnit", std::string("YOUR_INTERSTITIAL_UNIT_ID")},
      {"ads.rewardedUnit", std::string("YOUR_REWARDED_UNIT_ID")},
      {"ads.bannerUnit", std::string("YOUR_BANNER_UNIT_ID")},
      {"ads.simulated.initLatency", 0.5},
      {"ads.simulated.loadLatency", 1.5},
      {"ads.simulated.fillRate", 0.9},
      {"ads.simulated.failureRate", 0.05},
      {"ads.simulated.failureCodes", std::string("NetworkError,NetworkTimeout,InternalError")},
      {"ads.simulated.displayFailureRate", 0.0},
      {"ads.simulated.showDuration", 5.0},
      {"ads.simulated.autoClose", false},
  };
  return d;
}

}  // namespace

// An unset variable gives nullopt and leaves the setting alone, but one set to nothing gives "",
// which mergeEnvironment() treats as a value.
EnvLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    return std::nullopt;
  };
}

// Shows that a value is there and how long it is, without any of its text: "abc123" becomes "<set,
// 6 chars>".
std::string redactSecret(std::string_view value) {
  if (value.empty()) return "<empty>";
  if (value.starts_with("YOUR_")) return "<placeholder>";
  return "<set, " + std::to_string(value.size()) + " chars>";
}

// Fills entries_ and known_ together, so entries_.at() finds an entry for each key known here.
Settings Settings::builtInDefaults() {
  Settings s;
  for (const Default& d : defaults()) {
    s.entries_[d.key] = Entry{d.value, "default"};
    s.known_.insert(d.key);
  }
  s.secrets_.insert("ads.sdkKey");
  return s;
}

Settings Settings::load(const std::filesystem::path& assetsRoot,
                        const std::optional<std::filesystem::path>& userFile,
                        const EnvLookup& env) {
  Settings s = builtInDefaults();
  std::error_code ec;
  std::filesystem::path shipped = assetsRoot / "settings.json";
  // The shipped file is optional and skipped when absent; the error_code overload keeps exists()
  // from throwing. The user's file is merged without such a test because it was asked for by name.
  if (!assetsRoot.empty() && std::filesystem::exists(shipped, ec)) s.mergeFile(shipped);
  if (userFile) s.mergeFile(*userFile);
  if (env) s.mergeEnvironment(env);
  return s;
}

void Settings::mergeFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = readJsonFile(file);
  } catch (const JsonError& e) {
    throw SettingsError(e.what());
  }
  mergeJson(text, file.string());
}

void Settings::mergeJson(std::string_view text, const std::string& sourceName) {
  // Validate the whole file before applying any of it, so a bad file changes nothing.
  std::vector<std::pair<std::string, Value>> checked;
  try {
    JsonOptions options;
    options.isSecret = [this](std::string_view key) { return isSecret(key); };
    JsonDoc doc(text, sourceName, options);
    JsonAt at(doc);
    std::vector<FlatValue> flat;
    flatten(at.rootObject(doc.root()), "", at, flat);
    // These views point at the key strings inside `flat`, so the keys are copied into `checked`
    // below; moving them out would break the duplicate test.
    std::set<std::string_view> seen;
    for (auto& [key, v, where] : flat) {
      // {"store": {"host": ...}} and "store.host" are the same setting.
      if (!seen.insert(key).second)
        at.at(key).fail("the key '" + key + "' is written twice", where);
      // With no default there is no kind to check against, so the value passes as written and
      // put() adds a warning when the key is new.
      if (!known_.count(key)) {
        checked.emplace_back(key, std::move(v));
        continue;
      }
      const Value& like = entries_.at(key).value;
      auto c = conformTo(like, v);
      if (!c)
        at.at(key).fail(std::string("expected ") + kindName(like) + ", got " + kindName(v) +
                            (isSecret(key) ? std::string() : " '" + toText(v) + "'"),
                        where);
      if (std::string fault = formFault(key, *c); !fault.empty()) at.at(key).fail(fault, where);
      checked.emplace_back(key, std::move(*c));
    }
  } catch (const JsonError& e) {
    throw SettingsError(e.what());
  }
  for (auto& [key, v] : checked) put(key, std::move(v), sourceName);
}

// Walks the existing entries and looks up one variable for each, so the environment can override a
// key that a default or a file has set but cannot add a new one. Values for keys without a default
// stay strings.
void Settings::mergeEnvironment(const EnvLookup& env) {
  std::vector<std::pair<std::string, Value>> checked;
  for (auto& [key, e] : entries_) {
    std::string name = envName(key);
    std::optional<std::string> v = env(name);
    if (!v) continue;
    Value raw = *v;
    auto c = known_.count(key) ? conformTo(e.value, raw) : std::optional<Value>(raw);
    if (!c)
      fail("environment " + name, key,
           std::string("expected ") + kindName(e.value) + ", got '" +
               (isSecret(key) ? redactSecret(*v) : *v) + "'");
    if (std::string fault = formFault(key, *c); !fault.empty())
      fail("environment " + name, key, fault);
    checked.emplace_back(key, std::move(*c));
  }
  // Storing waits until each variable has passed, so one bad variable leaves the others unapplied
  // too.
  for (auto& [key, v] : checked) put(key, std::move(v), "environment " + envName(key));
}

void Settings::set(const std::string& key, Value v, std::string source) {
  if (known_.count(key)) {
    auto c = conformTo(entries_.at(key).value, v);
    if (!c)
      fail(source, key,
           std::string("expected ") + kindName(entries_.at(key).value) + ", got " + kindName(v));
    if (std::string fault = formFault(key, *c); !fault.empty()) fail(source, key, fault);
    v = std::move(*c);
  }
  put(key, std::move(v), source);
}

// Stores without checking, so callers must conform known keys first. An unknown key is warned
// about when it first appears; after that its entry exists and later layers replace it silently.
// With known_ empty there is nothing to compare against, and no warning is made.
void Settings::put(const std::string& key, Value v, const std::string& source) {
  if (!known_.empty() && !known_.count(key) && !entries_.count(key))
    warnings_.push_back("settings: " + source + ": unknown key '" + key + "'");
  entries_[key] = Entry{std::move(v), source};
}

const Settings::Entry* Settings::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

bool Settings::has(std::string_view key) const {
  return find(key) != nullptr;
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
  const Entry* e = find(key);
  return e ? toText(e->value) : std::string(def);
}

// `def` covers a missing key only. A value that is present but not a whole number in range throws,
// naming the source that set it.
int Settings::getInt(std::string_view key, int def) const {
  const Entry* e = find(key);
  if (!e) return def;
  std::optional<long long> v;
  if (auto* i = std::get_if<long long>(&e->value)) v = *i;
  // 5.0 counts as 5, while 5.5 leaves `v` empty and fails below. The 1e18 bound keeps the cast
  // inside long long, since converting an out-of-range double is undefined behaviour.
  if (auto* d = std::get_if<double>(&e->value))
    if (std::trunc(*d) == *d && std::fabs(*d) < 1e18) v = static_cast<long long>(*d);
  if (auto* s = std::get_if<std::string>(&e->value)) v = parseInt(*s);
  if (!v || *v < INT_MIN || *v > INT_MAX)
    fail(e->source, key, "'" + redacted(key) + "' is not a whole number in the int range");
  return static_cast<int>(*v);
}

float Settings::getFloat(std::string_view key, float def) const {
  const Entry* e = find(key);
  if (!e) return def;
  std::optional<double> v;
  if (auto* i = std::get_if<long long>(&e->value)) v = static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&e->value)) v = *d;
  if (auto* s = std::get_if<std::string>(&e->value)) v = parseDouble(*s);
  if (!v) fail(e->source, key, "'" + redacted(key) + "' is not a number");
  return static_cast<float>(*v);
}

bool Settings::getBool(std::string_view key, bool def) const {
  const Entry* e = find(key);
  if (!e) return def;
  std::optional<bool> v;
  if (auto* b = std::get_if<bool>(&e->value)) v = *b;
  // Known boolean keys already hold a bool, so numbers and words matter for keys without a
  // default; 0 and 1 pass, 2 is an error.
  if (auto* i = std::get_if<long long>(&e->value))
    if (*i == 0 || *i == 1) v = *i == 1;
  if (auto* s = std::get_if<std::string>(&e->value)) v = parseBool(*s);
  if (!v) fail(e->source, key, "'" + redacted(key) + "' is not a boolean");
  return *v;
}

std::string Settings::sourceOf(std::string_view key) const {
  const Entry* e = find(key);
  return e ? e->source : std::string();
}

std::vector<std::string> Settings::keys() const {
  std::vector<std::string> k;
  for (auto& [key, e] : entries_) k.push_back(key);
  return k;
}

bool Settings::isSecret(std::string_view key) const {
  return secrets_.count(key) != 0;
}

// Getter errors and summary() take their text from here, which keeps a secret's value out of both.
std::string Settings::redacted(std::string_view key) const {
  const Entry* e = find(key);
  if (!e) return "<unset>";
  std::string text = toText(e->value);
  return isSecret(key) ? redactSecret(text) : text;
}

std::vector<std::string> Settings::summary() const {
  std::vector<std::string> lines;
  for (auto& [key, e] : entries_)
    lines.push_back(key + " = " + redacted(key) + " (" + e.source + ")");
  return lines;
}

// "ads.sdkKey" becomes FOURTRIALS_ADS_SDKKEY: dots turn into underscores, and camel-case words are
// not separated.
std::string Settings::envName(std::string_view key) {
  std::string n = "FOURTRIALS_";
  for (char c : key)
    n += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return n;
}

}  // namespace ft
