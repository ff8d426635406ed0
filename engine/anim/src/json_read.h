// Checked reads of JSON values whose errors say where they are:
// "<file>: clip 'Run': tracks[2].keys[0].time: expected a number".
#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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

}  // namespace ft
