// The material library: named colours, optional textures and an unlit switch, read
// from <assetsRoot>/materials.json. MeshRenderer slots hold these names.
//
//   Materials lib = Materials::loadFromAssets();       // throws MaterialError
//   if (const Material* m = lib.find("Sand")) useColor(m->color);
//
// File format, one entry per material:
//   {"Sand": {"color": [0.86, 0.76, 0.55], "texture": "sand.png", "emissive": false}, ...}
// - "color": [r, g, b(, a)] in 0..1 or "#rrggbb(aa)" (alpha 1 when left out; below 1 is
//   see-through); white when absent.
// - "texture": optional file name under textures/ beside the materials file; it must exist.
// - "emissive": optional, drawn at full colour without lighting (lights, laser, flashes).
// Anything else (unknown keys, wrong types, values out of range, duplicate or empty
// names, bad JSON, a key written twice, 1e400) is refused with a MaterialError naming the file,
// the line and column, the material and the key (the shared reader of core/json_reader.h).
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace ft {

struct Material {
  std::string name;
  Color color = Color::white();
  std::string texture;                // as written in the file; "" for none
  std::filesystem::path texturePath;  // the resolved file; empty for none
  bool emissive = false;
  bool transparent() const { return color.a < 1; }
};

class MaterialError : public std::runtime_error {
 public:
  // `message` is the whole text, as the shared JSON reader words it.
  MaterialError(std::filesystem::path file, std::string material, const std::string& message);
  const std::filesystem::path& file() const { return file_; }
  // The material at fault; "" when the file as a whole is.
  const std::string& material() const { return material_; }

 private:
  std::filesystem::path file_;
  std::string material_;
};

class Materials {
 public:
  // <assetsRoot>/materials.json, textures from <assetsRoot>/textures/.
  static Materials loadFromAssets();
  // A materials file; its textures are looked up in the textures/ folder beside it.
  static Materials load(const std::filesystem::path& file);
  // The text of a materials file; `file` names it in errors.
  static Materials parse(std::string_view text, const std::filesystem::path& file,
                         const std::filesystem::path& texturesDir);

  const Material* find(std::string_view name) const;
  std::vector<std::string> names() const;  // sorted
  size_t size() const { return byName_.size(); }

 private:
  std::map<std::string, Material, std::less<>> byName_;
};

}  // namespace ft
