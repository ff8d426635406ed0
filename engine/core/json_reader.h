// The one checked JSON reader every data file goes through (scenes and prefabs, clips and
// controllers, materials, settings), so their errors read alike:
//
//   "scenes/Glass.json: line 12, column 30: object 'row3': field 'tint': channel 0 is 2; ..."
//
//   JsonDoc doc(text, "materials.json");          // throws JsonError: syntax, depth, range
//   JsonAt at(doc);
//   const nlohmann::json& root = at.rootObject(doc.root());
//   Color c = at.item("material", "Sand").at("color").color(root["Sand"]["color"]);
//
// Rules:
// - Comments (// and /* */) are allowed. A key written twice in one object, a number beyond
//   the double range (1e400), nesting deeper than JsonOptions::maxDepth, ill-formed UTF-8 and
//   anything after the top value are refused; every refusal is a JsonError.
// - A message is "<file>: line L, column C: <object>: field '<path>': <detail>", leaving out
//   the parts that are not known. Lines and columns are 1-based and count bytes.
// - Errors never echo the text of a value under a key JsonOptions::isSecret names (the dotted
//   path of object keys, "ads.sdkKey"), whatever the fault.
// - Colours are [r, g, b(, a)] in 0..1 or "#rrggbb(aa)" everywhere.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/math.h"

namespace ft {

// Where a fault is, in the order every message gives it.
struct JsonPlace {
  std::string file;
  int line = 0, column = 0;  // 0 when not known
  std::string object;        // "object 'row3'", "clip 'Run'"; "" for the file as a whole
  std::string field;         // "tint", "tracks[2].keys[0].time", "ads.sdkKey"
};

std::string jsonMessage(const JsonPlace& at, std::string_view detail);

enum class JsonFault {
  Syntax,        // not JSON
  TooDeep,       // nested deeper than allowed
  NumberRange,   // a number beyond the double range
  DuplicateKey,  // a key twice in one object
  Content,       // valid JSON the reader refuses (wrong kind, missing key, ...)
  Unreadable,    // the file cannot be read
};

class JsonError : public std::runtime_error {
 public:
  JsonError(JsonFault fault, JsonPlace place, std::string detail,
            std::vector<std::string> keys = {});
  JsonFault fault() const { return fault_; }
  const JsonPlace& place() const { return place_; }
  const std::string& detail() const { return detail_; }
  // For faults found while parsing: the object keys from the top down to the fault.
  const std::vector<std::string>& keys() const { return keys_; }

 private:
  JsonFault fault_;
  JsonPlace place_;
  std::string detail_;
  std::vector<std::string> keys_;
};

struct JsonOptions {
  int maxDepth = 64;
  // True for the dotted key path of a value whose text must never appear in an error.
  std::function<bool(std::string_view path)> isSecret;
};

// A parsed document that knows where each of its values starts.
class JsonDoc {
 public:
  JsonDoc(std::string_view text, std::string file, const JsonOptions& options = {});
  const nlohmann::json& root() const { return *root_; }
  const std::string& file() const { return file_; }
  // 1-based line and column where `v` starts; {0, 0} when `v` is not a value of this document.
  std::pair<int, int> where(const nlohmann::json& v) const;

 private:
  std::string file_;
  std::unique_ptr<nlohmann::json> root_;  // on the heap, so its address survives a move
  std::unordered_map<const nlohmann::json*, std::pair<int, int>> pos_;
};

// The whole file; JsonError (Unreadable) naming it when it cannot be read or is a folder.
std::string readJsonFile(const std::filesystem::path& file);

// "null", "a boolean", "a number", "a string", "an array", "an object".
const char* jsonKindName(const nlohmann::json& v);

inline constexpr const char* kJsonColorForm = "[r, g, b(, a)] in 0..1 or \"#rrggbb(aa)\"";
// Checks shared by the readers: false (with the reason in `why` when given) when `v` does not
// have that form. Numbers must be finite and within the float range.
bool jsonFloat(const nlohmann::json& v, float& out);
bool jsonFloats(const nlohmann::json& v, float* out, size_t n);
bool jsonColor(const nlohmann::json& v, Color& out, std::string* why = nullptr);

// A place inside a document for checked reads; each check throws JsonError (Content) at the
// value it was given.
class JsonAt {
 public:
  explicit JsonAt(const JsonDoc& doc) : doc_(&doc) {}
  JsonAt at(std::string_view key) const;
  JsonAt at(size_t index) const;
  // An item of the file ("clip 'Run'"); nested items read "controller 'C': state 'S'".
  JsonAt item(std::string_view kind, std::string_view name) const;
  // A few words after the path so far: "tracks[0] ('Arm' localPosition)".
  JsonAt note(std::string_view text) const;

  JsonPlace place(const nlohmann::json* v = nullptr) const;
  [[noreturn]] void fail(const std::string& detail, const nlohmann::json* v = nullptr) const;

  const nlohmann::json& rootObject(const nlohmann::json& v) const;
  const nlohmann::json& need(const nlohmann::json& obj, const char* key) const;
  void onlyKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> keys) const;
  const nlohmann::json& object(const nlohmann::json& v) const;
  const nlohmann::json& array(const nlohmann::json& v) const;
  std::string str(const nlohmann::json& v) const;
  float number(const nlohmann::json& v) const;
  bool boolean(const nlohmann::json& v) const;
  Vec3 vec3(const nlohmann::json& v) const;
  Color color(const nlohmann::json& v) const;

  const JsonDoc& doc() const { return *doc_; }
  const std::string& file() const { return doc_->file(); }
  const std::string& object() const { return object_; }

 private:
  const JsonDoc* doc_;
  std::string object_;
  std::string path_;
};

}  // namespace ft
