// A headless world with the animation system, fixture assets and a captured log,
// plus a small figure to animate: Root { Body { Head }, Arm, Lamp }.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "core/assets.h"
#include "core/world.h"

namespace ft::test {

inline constexpr float kFrame = 1.0f / 60;

class AnimWorld : public ::testing::Test {
 protected:
  AnimWorld() {
    setAssetsRoot(FT_TEST_DATA);
    world.logHub().setEcho(false);
    world.logHub().addSink([this](std::string_view l) { lines.emplace_back(l); });
    installAnim(world);
    registerAnimTypes(TypeRegistry::global());
    AnimSystem::setSampling(true);
  }
  ~AnimWorld() override { AnimSystem::setSampling(true); }

  GameObject& makeFigure(const std::string& name = "Figure") {
    GameObject& root = world.createObject(name);
    GameObject& body = world.createObject("Body", &root.transform());
    world.createObject("Head", &body.transform());
    world.createObject("Arm", &root.transform());
    world.createObject("Lamp", &root.transform());
    return root;
  }
  Transform& part(GameObject& root, std::string_view path) {
    Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }
  // Seconds of frames of `dt` (rounded to whole frames).
  void seconds(float s, float dt = kFrame) { frames(static_cast<int>(s / dt + 0.5f), dt); }
  size_t countLines(std::string_view needle) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(needle) != std::string::npos;
    }));
  }

  World world;
  std::vector<std::string> lines;
};

}  // namespace ft::test
