#include "view/materials.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/assets.h"

namespace ft {

using nlohmann::json;

namespace {

std::string describe(const std::filesystem::path& file, const std::string& material,
                     const std::string& what) {
  std::string s = file.string() + ": ";
  if (!material.empty()) s += "material '" + material + "': ";
  return s + what;
}

Color readColor(const json& v, const std::filesystem::path& file, const std::string& name) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    throw MaterialError(file, name, "\"color\" must be an array of 3 or 4 numbers");
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number())
      throw MaterialError(file, name,
                          "\"color\" component " + std::to_string(i) + " is not a number");
    double x = v[i].get<double>();
    if (x < 0 || x > 1)
      throw MaterialError(file, name,
                          "\"color\" component " + std::to_string(i) + " is " + v[i].dump() +
                              "; components are 0..1");
    c[i] = static_cast<float>(x);
  }
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace

MaterialError::MaterialError(std::filesystem::path file, std::string material,
                             const std::string& what)
    : std::runtime_error(describe(file, material, what)),
      file_(std::move(file)),
      material_(std::move(material)) {}

Materials Materials::loadFromAssets() {
  return load(assetPath("materials.json"));
}

Materials Materials::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MaterialError(file, "", "cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), file, file.parent_path() / "textures");
}

Materials Materials::parse(std::string_view text, const std::filesystem::path& file,
                           const std::filesystem::path& texturesDir) {
  // The parser keeps the last of two equal keys; catch the repeat while reading.
  std::set<std::string> seen;
  std::string duplicate;
  json::parser_callback_t cb = [&](int depth, json::parse_event_t ev, json& parsed) {
    if (depth == 1 && ev == json::parse_event_t::key && duplicate.empty()) {
      std::string k = parsed.get<std::string>();
      if (!seen.insert(k).second) duplicate = k;
    }
    return true;
  };
  json root;
  try {
    root = json::parse(text.begin(), text.end(), cb, true, true);
  } catch (const json::parse_error& e) {
    throw MaterialError(file, "", std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object())
    throw MaterialError(file, "", "the top level must be an object of materials");
  if (!duplicate.empty()) throw MaterialError(file, duplicate, "defined more than once");

  Materials lib;
  for (const auto& [name, entry] : root.items()) {
    if (name.empty()) throw MaterialError(file, "", "a material has an empty name");
    if (!entry.is_object())
      throw MaterialError(file, name,
                          "must be an object with \"color\", \"texture\", \"emissive\"");
    Material m;
    m.name = name;
    for (const auto& [key, v] : entry.items()) {
      if (key == "color") {
        m.color = readColor(v, file, name);
      } else if (key == "texture") {
        if (!v.is_string()) throw MaterialError(file, name, "\"texture\" must be a file name");
        m.texture = v.get<std::string>();
        if (m.texture.empty()) continue;
        m.texturePath = texturesDir / m.texture;
        if (!std::filesystem::is_regular_file(m.texturePath))
          throw MaterialError(file, name,
                              "texture '" + m.texture + "' not found in " + texturesDir.string());
      } else if (key == "emissive") {
        if (!v.is_boolean()) throw MaterialError(file, name, "\"emissive\" must be true or false");
        m.emissive = v.get<bool>();
      } else {
        throw MaterialError(file, name, "unknown key \"" + key + "\" (color, texture, emissive)");
      }
    }
    lib.byName_.emplace(name, std::move(m));
  }
  return lib;
}

const Material* Materials::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

std::vector<std::string> Materials::names() const {
  std::vector<std::string> out;
  out.reserve(byName_.size());
  for (const auto& [n, m] : byName_) out.push_back(n);
  return out;
}

}  // namespace ft
