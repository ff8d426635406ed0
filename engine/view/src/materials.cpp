/*
 * Reads a JSON object of named materials into a lookup table, all or nothing: the first fault
 * throws and no partial library is returned. load() fetches the text and expects textures in the
 * folder beside the file, parse() walks the entries, and readMaterial() turns each into a
 * Material. A JsonError met on the way leaves as a MaterialError, with the material's name when
 * the fault lies in one entry.
 */
#include "view/materials.h"

#include "core/assets.h"
#include "core/json_reader.h"

namespace ft {

using nlohmann::json;

namespace {

// Absent keys keep Material's own defaults. An empty texture string counts as no texture and
// leaves texturePath unset; any other must name a regular file, so a misspelt one is reported at
// load and not when drawing.
Material readMaterial(const JsonAt& m, const std::string& name, const json& entry,
                      const std::filesystem::path& texturesDir) {
  m.onlyKeys(entry, {"color", "texture", "emissive"});
  Material mat;
  mat.name = name;
  if (entry.contains("color")) mat.color = m.at("color").color(entry["color"]);
  if (entry.contains("texture")) {
    mat.texture = m.at("texture").str(entry["texture"]);
    if (!mat.texture.empty()) {
      mat.texturePath = texturesDir / mat.texture;
      if (!std::filesystem::is_regular_file(mat.texturePath))
        m.at("texture").fail("'" + mat.texture + "' not found in " + texturesDir.string(),
                             &entry["texture"]);
    }
  }
  if (entry.contains("emissive")) mat.emissive = m.at("emissive").boolean(entry["emissive"]);
  return mat;
}

}  // namespace

MaterialError::MaterialError(std::filesystem::path file, std::string material,
                             const std::string& message)
    : std::runtime_error(message), file_(std::move(file)), material_(std::move(material)) {}

Materials Materials::loadFromAssets() {
  return load(assetPath("materials.json"));
}

Materials Materials::load(const std::filesystem::path& file) {
  std::string text;
  try {
    text = readJsonFile(file);
  } catch (const JsonError& e) {
    // A fault of the whole file carries no material name.
    throw MaterialError(file, "", e.what());
  }
  return parse(text, file, file.parent_path() / "textures");
}

Materials Materials::parse(std::string_view text, const std::filesystem::path& file,
                           const std::filesystem::path& texturesDir) {
  Materials lib;
  try {
    JsonDoc doc(text, file.string());
    JsonAt at(doc);
    const json& root = at.rootObject(doc.root());
    for (const auto& [name, entry] : root.items()) {
      if (name.empty()) at.fail("a material has an empty name", &entry);
      try {
        lib.byName_.emplace(name,
                            readMaterial(at.item("material", name), name, entry, texturesDir));
      } catch (const JsonError& e) {
        // MaterialError is not a JsonError, so the outer catch lets it through with this name
        // intact.
        throw MaterialError(file, name, e.what());
      }
    }
  } catch (const JsonError& e) {
    // A repeated key or a number out of range lies in one material; bad syntax spoils the file.
    bool inOne = (e.fault() == JsonFault::DuplicateKey || e.fault() == JsonFault::NumberRange) &&
                 !e.keys().empty();
    if (!inOne) throw MaterialError(file, "", e.what());
    const std::string& name = e.keys().front();
    JsonPlace at = e.place();
    at.object = "material '" + name + "'";
    // The message already names the material as its object, so the name is cut from the front of
    // the field: for material Skin, "Skin.color" becomes "color" and plain "Skin" becomes empty.
    // The size checks keep the index and both substr calls in range.
    at.field = at.field.size() > name.size() + 1 && at.field[name.size()] == '.'
                   ? at.field.substr(name.size() + 1)
                   : at.field.substr(std::min(name.size(), at.field.size()));
    throw MaterialError(file, name, jsonMessage(at, e.detail()));
  }
  return lib;
}

// The result points into this library and must not outlive it; an unknown name gives null.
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
