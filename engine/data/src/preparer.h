// Reads a scene file and the prefab files it includes and checks all of it,
// producing the Model of a SceneDocument or throwing SceneLoadError.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_reader.h"
#include "data/scene_loader.h"
#include "model.h"

namespace ft::data_detail {

class Preparer {
 public:
  Preparer(std::filesystem::path prefabDir, const TypeRegistry& types)
      : prefabDir_(std::move(prefabDir)), types_(types) {}
  // `expectedName`: when set, the file's "scene" must equal it.
  std::unique_ptr<SceneDocument> run(std::string_view text, const std::string& fileName,
                                     const std::string* expectedName);

 private:
  using json = nlohmann::json;
  using Scope = std::map<std::string, int, std::less<>>;
  struct File {
    std::string name;
    std::unique_ptr<JsonDoc> parsed;
    const json& doc() const { return parsed->root(); }
  };
  struct FieldSrc {
    const FieldInfo* info;
    const json* value;
    const Scope* scope;  // ids seen first (a prefab's own objects), then the file's ids
    int file;
    std::string objectId;
  };
  struct CompSrc {
    const TypeInfo* type;
    bool enabled = true;
    std::vector<FieldSrc> fields;
  };
  struct Decl {
    const json* obj = nullptr;
    int file = 0;
    std::string id;
    bool prefab = false;
    int parent = -1;  // prefab decls only
    std::vector<int> children;
    int node = -1;  // template node of a prefab decl
  };

  // `at`, when given, is the value at fault: its line and column go into the error.
  [[noreturn]] void fail(LoadErrorCode c, int file, std::string objectId, std::string field,
                         std::string detail, const json* at = nullptr) const;
  void parse(std::string_view text, std::string name);
  void loadIncludes();
  void collectDecls();
  void linkPrefabParents();
  int addNode(PNode n, int file, std::string parentId);
  // Fills name, tag, flags and transform; returns the scene "parent" id ("" for none).
  std::string readObjectKeys(const Decl& d, PNode& n);
  std::vector<CompSrc> readComponents(const json& list, int file, const std::string& objectId);
  void makeTemplates();
  void makeSceneNodes();
  void expandInstance(const Decl& inst);
  void applyOverrides(const Decl& inst, const std::map<std::string, int>& paths);
  void resolveSceneParents();
  void resolveValues();
  PValue convert(FieldKind kind, const FieldInfo& f, const json& v, const FieldSrc& src,
                 const std::string& typeName);
  PRef convertRef(FieldKind kind, const FieldInfo& f, const json& v, const FieldSrc& src,
                  const std::string& typeName);
  void computeOrder();

  std::filesystem::path prefabDir_;
  const TypeRegistry& types_;
  std::deque<File> files_;
  std::vector<Decl> decls_;
  std::map<std::string, int, std::less<>> declById_;
  std::deque<Scope> scopes_;
  Scope global_;
  std::vector<std::vector<CompSrc>> compSrc_;  // per node
  std::vector<int> nodeFile_;                  // per node
  std::vector<std::string> pendingParent_;     // per node: scene "parent" id to resolve
  std::vector<int> depth_;                     // per node, once parents are resolved
  std::unique_ptr<Model> m_ = std::make_unique<Model>();
};

}  // namespace ft::data_detail
