// Scene and prefab files (JSON) checked in full, then built into a World.
//
//   SceneFiles files(assetsRoot());          // <root>/scenes/<Name>.json, <root>/prefabs/*.json
//   world.setSceneSource(&files);
//   world.loadSceneNow("Loading");           // throws SceneLoadError; the old scene keeps running
//
//   auto doc = files.prepareText(R"({"scene": "T", "objects": [{"id": "a"}]})", "t.json");
//   doc->build(world);                        // cannot fail once prepared
//
// Rules: prepare does every check (syntax, structure, component and field names, value
// kinds, references, required fields, ids, prefabs, overrides) and touches no World.
// build() makes the prefabs as templates first, then the scene objects in one
// construction batch, so every Awake sees its fields and references already set.
// The file format is described in docs/scene-format.md.
// Limits: JSON nesting deeper than 64 and more than 100000 objects are refused; a
// component reference is checked against the exact registered type of the components
// (a field typed with an unregistered base class accepts any component).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reflect.h"
#include "core/scene.h"
#include "data/load_error.h"

namespace ft {

class World;

namespace data_detail {
struct Model;
class Preparer;
}  // namespace data_detail

// One object of a scene or of its prefab templates, as the file gives it (for checks
// before a run: which names sit below which, and the components' values).
struct SceneOutlineNode {
  struct Component {
    std::string type;
    std::vector<std::pair<std::string, FieldValue>> values;  // references read as null
  };
  std::string name;
  int parent = -1;  // index into the outline
  bool isTemplate = false;
  std::vector<Component> components;
};

// A validated scene, ready to build any number of times.
class SceneDocument : public PreparedScene {
 public:
  ~SceneDocument() override;
  void build(World& world) override;
  const std::string& sceneName() const;
  // Names of the scene objects in file order (prefab instance children included,
  // prefab templates not).
  std::vector<std::string> objectNames() const;
  // Component type names of the first scene object with that name (empty if none).
  std::vector<std::string> componentTypesOf(const std::string& objectName) const;
  // Names and component types of the prefab templates' objects (what copies are made of).
  std::vector<std::pair<std::string, std::vector<std::string>>> templateObjects() const;
  // Every object, templates included, in file order.
  std::vector<SceneOutlineNode> outline() const;

 private:
  friend class data_detail::Preparer;
  explicit SceneDocument(std::unique_ptr<data_detail::Model> m);
  std::unique_ptr<data_detail::Model> m_;
};

class SceneFiles : public SceneSource {
 public:
  explicit SceneFiles(std::filesystem::path assetsRoot,
                      const TypeRegistry& types = TypeRegistry::global());
  // <root>/scenes/<sceneName>.json; its "scene" must be `sceneName`. Throws SceneLoadError.
  std::unique_ptr<PreparedScene> prepare(const std::string& sceneName) override;
  // "scenes" of <root>/scenes/build.json; empty (with a log line) when missing or malformed.
  std::vector<std::string> buildList() const override;
  std::unique_ptr<SceneDocument> prepareFile(const std::filesystem::path& file) const;
  // `fileName` names the text in errors; "include"s are read from <root>/prefabs/.
  std::unique_ptr<SceneDocument> prepareText(std::string_view json,
                                             const std::string& fileName) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  const TypeRegistry* types_;
};

}  // namespace ft
