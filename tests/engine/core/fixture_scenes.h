// A scene source built from C++ lambdas, for runtime tests that need scene loads
// without the JSON loader.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/world.h"

namespace ft::test {

class LambdaScenes : public SceneSource {
 public:
  using Builder = std::function<void(World&)>;
  void add(const std::string& name, Builder b) {
    scenes_[name] = std::move(b);
    order_.push_back(name);
  }
  std::unique_ptr<PreparedScene> prepare(const std::string& name) override {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) throw SceneError("no scene " + name);
    struct P : PreparedScene {
      Builder b;
      void build(World& w) override { b(w); }
    };
    auto p = std::make_unique<P>();
    p->b = it->second;
    return p;
  }
  std::vector<std::string> buildList() const override { return order_; }

 private:
  std::map<std::string, Builder> scenes_;
  std::vector<std::string> order_;
};

inline void frames(World& w, int n, float dt = 1.0f / 60) {
  for (int i = 0; i < n; ++i) w.step(dt);
}

}  // namespace ft::test
