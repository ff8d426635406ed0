// Fixture scenes written inline in a test, with includes read from a real prefab folder.
//
//   TextScenes scenes(FT_SOURCE_ASSETS);
//   scenes.add("Loading", R"({"scene": "Loading", "objects": []})");
//   rt.world().setSceneSource(&scenes);
//   rt.open("Loading");
//
// A name that was never added is refused like a missing scene file.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/reflect.h"
#include "core/scene.h"
#include "data/scene_loader.h"

namespace ft::testing_support {

class TextScenes : public SceneSource {
 public:
  explicit TextScenes(std::filesystem::path root) : files_(std::move(root)) {}

  void add(const std::string& name, std::string json) {
    if (!texts_.count(name)) order_.push_back(name);
    texts_[name] = std::move(json);
  }

  std::unique_ptr<PreparedScene> prepare(const std::string& name) override {
    auto it = texts_.find(name);
    if (it == texts_.end()) throw SceneError("no fixture scene \"" + name + "\"");
    return files_.prepareText(it->second, name + ".json");
  }
  std::vector<std::string> buildList() const override { return order_; }

 private:
  SceneFiles files_;
  std::map<std::string, std::string> texts_;
  std::vector<std::string> order_;
};

}  // namespace ft::testing_support
