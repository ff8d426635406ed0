/*
 * Reads text from disk, converts JSON values to checked engine types and turns a mismatch into a
 * JsonError that tells where it happened. The free converters report failure by returning false,
 * while the JsonAt readers throw through fail(). A JsonAt carries the document, an object label
 * and a field path. Its at(), item() and note() return extended copies, so a caller descends by
 * chaining them and can still use the original for sibling values.
 */
#include "core/json_reader.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>

namespace ft {

using json = nlohmann::json;

std::string jsonMessage(const JsonPlace& at, std::string_view detail) {
  std::string m = at.file.empty() ? std::string("<text>") : at.file;
  m += ": ";
  if (at.line > 0)
    m += "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
  if (!at.object.empty()) m += at.object + ": ";
  if (!at.field.empty()) m += "field '" + at.field + "': ";
  m += detail;
  return m;
}

// The base class is initialized before the members, so jsonMessage() reads place and detail before
// they are moved from.
JsonError::JsonError(JsonFault fault, JsonPlace place, std::string detail,
                     std::vector<std::string> keys)
    : std::runtime_error(jsonMessage(place, detail)),
      fault_(fault),
      place_(std::move(place)),
      detail_(std::move(detail)),
      keys_(std::move(keys)) {}

std::string readJsonFile(const std::filesystem::path& file) {
  std::error_code ec;
  JsonPlace at{file.string(), 0, 0, {}, {}};
  // Opening a folder as a stream can succeed on POSIX, so it is ruled out first. With ec a missing
  // path gives false here instead of throwing, and the open below reports it.
  if (std::filesystem::is_directory(file, ec))
    throw JsonError(JsonFault::Unreadable, at, "is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonError(JsonFault::Unreadable, at, "cannot be read");
  std::ostringstream s;
  // An empty file inserts no characters, which sets failbit on s, but str() still returns the
  // empty string.
  s << in.rdbuf();
  return s.str();
}

const char* jsonKindName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "binary data";
  }
}

// The range is checked as a double, before the narrowing: 1e39 is finite there but above FLT_MAX
// (about 3.4e38), so it is refused. On failure out keeps its old value.
bool jsonFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

// Stops at the first bad element, so on failure the elements before it have already been written
// to out.
bool jsonFloats(const json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!jsonFloat(v[i], out[i])) return false;
  return true;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string numberText(double d) {
  std::ostringstream s;
  s << d;
  return s.str();
}
}  // namespace

// Assigns out only once the whole value has passed, so a refused color leaves it unchanged. The
// reason goes to why, which may be null.
bool jsonColor(const json& v, Color& out, std::string* why) {
  auto no = [&](std::string w) {
    if (why) *why = std::move(w);
    return false;
  };
  // Alpha stays 1 when the value gives only three channels.
  float ch[4] = {1, 1, 1, 1};
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return no(std::string("expected ") + kJsonColorForm + ", got a string of another form");
    // Starts past the '#' and takes two digits per channel; the size check above guarantees
    // complete pairs. "#ff8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0.
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return no("'" + s + "' is not \"#rrggbb\" or \"#rrggbbaa\" in hex");
      ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
  } else {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
      return no(std::string("expected ") + kJsonColorForm + ", got " +
                (v.is_array() ? "an array of " + std::to_string(v.size()) : jsonKindName(v)));
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number())
        return no("channel " + std::to_string(i) + " is " + jsonKindName(v[i]) + ", not a number");
      double x = v[i].get<double>();
      // Written as a negated range test so that NaN, which fails every comparison, is refused too.
      if (!(x >= 0 && x <= 1))
        return no("channel " + std::to_string(i) + " is " + numberText(x) + "; channels are 0..1");
      ch[i] = static_cast<float>(x);
    }
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

// The dot goes only between parts: "a" and then "b" give "a.b", and an index added by the other
// overload gives "a.b[2]".
JsonAt JsonAt::at(std::string_view key) const {
  JsonAt c = *this;
  if (!c.path_.empty()) c.path_ += '.';
  c.path_ += key;
  return c;
}

JsonAt JsonAt::at(size_t index) const {
  JsonAt c = *this;
  c.path_ += "[" + std::to_string(index) + "]";
  return c;
}

// Labels nest, as in "level 'one': enemy 'orc'". The path is cleared because fields are named
// relative to the innermost item from here on.
JsonAt JsonAt::item(std::string_view kind, std::string_view name) const {
  JsonAt c = *this;
  std::string it = std::string(kind) + " '" + std::string(name) + "'";
  c.object_ = c.object_.empty() ? it : c.object_ + ": " + it;
  c.path_.clear();
  return c;
}

JsonAt JsonAt::note(std::string_view text) const {
  JsonAt c = *this;
  c.path_ += " (" + std::string(text) + ")";
  return c;
}

JsonPlace JsonAt::place(const json* v) const {
  JsonPlace p;
  p.file = doc_->file();
  if (v) std::tie(p.line, p.column) = doc_->where(*v);
  p.object = object_;
  p.field = path_;
  return p;
}

// Does not return. The readers rely on that: need(), for instance, dereferences its iterator right
// after the check.
void JsonAt::fail(const std::string& detail, const json* v) const {
  throw JsonError(JsonFault::Content, place(v), detail);
}

const json& JsonAt::rootObject(const json& v) const {
  if (!v.is_object()) fail("the file must hold a JSON object", &v);
  return v;
}

const json& JsonAt::need(const json& obj, const char* key) const {
  object(obj);
  auto it = obj.find(key);
  // A missing key has no value of its own to point at, so the error takes the position of the
  // enclosing object.
  if (it == obj.end()) fail(std::string("missing '") + key + "'", &obj);
  return *it;
}

// Refuses keys outside the list but does not require the listed ones, so an empty object passes;
// need() covers presence.
void JsonAt::onlyKeys(const json& obj, std::initializer_list<std::string_view> keys) const {
  object(obj);
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      fail("unknown key '" + it.key() + "' (expected " + list + ")", &it.value());
    }
  }
}

const json& JsonAt::object(const json& v) const {
  if (!v.is_object()) fail(std::string("expected an object, got ") + jsonKindName(v), &v);
  return v;
}

const json& JsonAt::array(const json& v) const {
  if (!v.is_array()) fail(std::string("expected an array, got ") + jsonKindName(v), &v);
  return v;
}

std::string JsonAt::str(const json& v) const {
  if (!v.is_string()) fail(std::string("expected a string, got ") + jsonKindName(v), &v);
  return v.get<std::string>();
}

float JsonAt::number(const json& v) const {
  if (!v.is_number()) fail(std::string("expected a number, got ") + jsonKindName(v), &v);
  float f = 0;
  // The type was checked above, so a false here can only mean the size of the number.
  if (!jsonFloat(v, f)) fail("number out of range", &v);
  return f;
}

bool JsonAt::boolean(const json& v) const {
  if (!v.is_boolean()) fail(std::string("expected true or false, got ") + jsonKindName(v), &v);
  return v.get<bool>();
}

Vec3 JsonAt::vec3(const json& v) const {
  if (!v.is_array() || v.size() != 3) fail("expected [x, y, z]", &v);
  // Each component is read through its own at(), so an error names it, as in "pos[1]". Braces
  // evaluate left to right, so the first bad component is the one reported.
  return {at(0).number(v[0]), at(1).number(v[1]), at(2).number(v[2])};
}

Color JsonAt::color(const json& v) const {
  Color c;
  std::string why;
  if (!jsonColor(v, c, &why)) fail(why, &v);
  return c;
}

}  // namespace ft
