// Checked reads of JSON values whose errors say where they are:
// "<file>: clip 'Run': tracks[2].keys[0].time: expected a number".
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/clip.h"
#include "core/math.h"

namespace ft {

std::string fmtNum(double v);
std::string readTextFile(const std::filesystem::path& file);
nlohmann::json parseJsonText(std::string_view text, const std::string& file);

struct JsonCtx {
  std::string file;
  std::string scope;  // "clip 'Run'", "controller 'Runner'"
  std::string path;   // "tracks[2].keys[0]"

  JsonCtx at(std::string_view key) const;
  JsonCtx at(size_t index) const;
  JsonCtx item(std::string_view kind, std::string_view name) const;
  JsonCtx note(std::string_view text) const;
  [[noreturn]] void fail(const std::string& msg) const;

  const nlohmann::json& need(const nlohmann::json& obj, const char* key) const;
  void onlyKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> keys) const;
  const nlohmann::json& object(const nlohmann::json& v) const;
  const nlohmann::json& array(const nlohmann::json& v) const;
  std::string str(const nlohmann::json& v) const;
  float number(const nlohmann::json& v) const;
  bool boolean(const nlohmann::json& v) const;
  Vec3 vec3(const nlohmann::json& v) const;
};

// Reads the list under `listKey` of a file that holds nothing else, one item at a time
// so a bad item names itself. `bad` collects per-item errors (name, message); when it is
// null the first error throws. Names must be unique within the file.
template <class T>
std::vector<T> readNamedItems(
    std::string_view text, const std::string& file, const char* listKey, std::string_view kind,
    std::vector<std::pair<std::string, std::string>>* bad,
    const std::function<T(const JsonCtx&, const nlohmann::json&)>& parse) {
  nlohmann::json doc = parseJsonText(text, file);
  JsonCtx root{file, "", ""};
  root.object(doc);
  root.onlyKeys(doc, {listKey});
  JsonCtx lc = root.at(listKey);
  const nlohmann::json& list = lc.array(root.need(doc, listKey));
  std::vector<T> out;
  std::set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      T item = parse(lc.at(i), list[i]);
      if (!names.insert(item.name).second)
        lc.item(kind, item.name).fail("defined twice in this file");
      out.push_back(std::move(item));
    } catch (const AnimDataError& e) {
      if (!bad) throw;
      const nlohmann::json& v = list[i];
      std::string name = v.is_object() && v.contains("name") && v["name"].is_string()
                             ? v["name"].get<std::string>()
                             : std::string();
      bad->push_back({name, e.what()});
    }
  }
  return out;
}

}  // namespace ft
