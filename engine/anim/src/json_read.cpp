/*
 * Loads text, parses it as JSON and checks values before handing them on, throwing AnimDataError
 * when a check fails. A JsonCtx is a plain value holding file, scope and path; at(), item() and
 * note() return extended copies, so a caller can step into a child and has nothing to undo
 * afterwards. The typed reads test the kind first and end in fail(), which joins the non-empty
 * parts into one message.
 */
#include "anim/src/json_read.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace ft {

std::string fmtNum(double v) {
  // Default stream precision keeps six significant digits: 0.12345678 becomes 0.123457.
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string readTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AnimDataError(file.string() + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

nlohmann::json parseJsonText(std::string_view text, const std::string& file) {
  try {
    // The last two flags turn exceptions on and skip C-style comments, which strict JSON refuses.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    throw AnimDataError(file + ": " + e.what());
  }
}

JsonCtx JsonCtx::at(std::string_view key) const {
  JsonCtx c = *this;
  // The dot only separates parts: an empty path gives "tracks", and "tracks[2]" gives
  // "tracks[2].keys".
  if (!c.path.empty()) c.path += '.';
  c.path += key;
  return c;
}

JsonCtx JsonCtx::at(size_t index) const {
  JsonCtx c = *this;
  c.path += "[" + std::to_string(index) + "]";
  return c;
}

JsonCtx JsonCtx::item(std::string_view kind, std::string_view name) const {
  JsonCtx c = *this;
  std::string it = std::string(kind) + " '" + std::string(name) + "'";
  c.scope = c.scope.empty() ? it : c.scope + ": " + it;
  // From here the item's name says where we are, so positions inside it start from an empty path.
  c.path.clear();
  return c;
}

JsonCtx JsonCtx::note(std::string_view text) const {
  JsonCtx c = *this;
  c.path += " (" + std::string(text) + ")";
  return c;
}

void JsonCtx::fail(const std::string& msg) const {
  std::string m = file + ": ";
  if (!scope.empty()) m += scope + ": ";
  if (!path.empty()) m += path + ": ";
  throw AnimDataError(m + msg);
}

const nlohmann::json& JsonCtx::need(const nlohmann::json& obj, const char* key) const {
  // The result refers into `obj`, which must outlive it.
  auto it = obj.find(key);
  if (it == obj.end()) fail(std::string("missing '") + key + "'");
  return *it;
}

void JsonCtx::onlyKeys(const nlohmann::json& obj,
                       std::initializer_list<std::string_view> keys) const {
  object(obj);
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      fail("unknown key '" + it.key() + "' (expected " + list + ")");
    }
  }
}

const nlohmann::json& JsonCtx::object(const nlohmann::json& v) const {
  if (!v.is_object()) fail("expected an object");
  return v;
}

const nlohmann::json& JsonCtx::array(const nlohmann::json& v) const {
  if (!v.is_array()) fail("expected an array");
  return v;
}

std::string JsonCtx::str(const nlohmann::json& v) const {
  if (!v.is_string()) fail("expected a string");
  return v.get<std::string>();
}

float JsonCtx::number(const nlohmann::json& v) const {
  if (!v.is_number()) fail("expected a number");
  double d = v.get<double>();
  // The bound keeps the cast below within float's range, which ends near 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > 1e30) fail("number out of range");
  return static_cast<float>(d);
}

bool JsonCtx::boolean(const nlohmann::json& v) const {
  if (!v.is_boolean()) fail("expected true or false");
  return v.get<bool>();
}

Vec3 JsonCtx::vec3(const nlohmann::json& v) const {
  if (!v.is_array() || v.size() != 3) fail("expected [x, y, z]");
  return {number(v[0]), number(v[1]), number(v[2])};
}

}  // namespace ft
