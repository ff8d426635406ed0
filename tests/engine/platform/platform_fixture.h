// A world with the platform installed from built-in settings, a captured log and 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/world.h"
#include "platform/fake_ad_network.h"
#include "platform/platform.h"
#include "platform/simulated_ad_network.h"

namespace ft::test {

inline constexpr float kFrame = 1.0f / 60;

struct PlatformWorld {
  World world;
  std::vector<std::string> lines;
  Platform* platform = nullptr;

  explicit PlatformWorld(PlatformOptions o = {}, uint64_t seed = 7) {
    world.logHub().setEcho(false);
    world.logHub().addSink([this](std::string_view l) { lines.emplace_back(l); });
    world.random().reseed(seed);
    if (!o.settings) o.settings = Settings::builtInDefaults();
    platform = &installPlatform(world, std::move(o));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  // Steps until `seconds` of unscaled time have passed.
  void seconds(double s) {
    double end = world.time().unscaledTime + s;
    while (world.time().unscaledTime + 1e-9 < end) world.step(kFrame);
  }
  bool logged(std::string_view line) const {
    for (auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

// Every notification of every kind, in delivery order, as "Name unit [error]".
struct NoticeLog {
  std::vector<std::string> seen;
  void attach(AdNetwork& n) {
    for (AdNotice k : kAllAdNotices)
      n.on(k, [this](const AdNotification& a) {
        std::string s = std::string(adNoticeName(a.notice));
        if (!a.adUnitId.empty()) s += " " + a.adUnitId;
        if (a.error) s += " " + std::string(adErrorName(*a.error));
        seen.push_back(s);
      });
  }
  std::vector<std::string> take() { return std::exchange(seen, {}); }
};

}  // namespace ft::test
