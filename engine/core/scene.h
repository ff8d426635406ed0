// Where scenes come from: the loader (engine/data) implements SceneSource.
//
// Loading is two-phase so a bad scene file never tears down the running scene:
// prepare() validates everything and throws SceneError; build() cannot fail.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ft {

class World;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PreparedScene {
 public:
  virtual ~PreparedScene() = default;
  // Creates the scene's objects inside one construction batch of `world`.
  virtual void build(World& world) = 0;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual std::unique_ptr<PreparedScene> prepare(const std::string& sceneName) = 0;
  // Scene names by build index.
  virtual std::vector<std::string> buildList() const = 0;
};

}  // namespace ft
