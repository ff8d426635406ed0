// The platform module: what the game asks of the device beyond the engine core. Deployment
// settings and app information, opening web addresses, the Android-style bridge the share
// request drives (given a desktop meaning: the shared text goes to the clipboard and a notice
// says so), short on-screen notices, and the ad network. The window and its input events are
// the SDL part (platform/sdl/, desktop player only); this library stays headless.
//
//   Platform& p = installPlatform(world);            // settings from assetsRoot()/settings.json
//   p.openURL(p.appInfo().productPageAddress() + p.appInfo().packageId);
//   Platform::current()->ads().loadRewarded(p.settings().getString("ads.rewardedUnit"));
//
//   // tests
//   PlatformOptions o;
//   o.settings = Settings::builtInDefaults();
//   o.ads = std::make_unique<FakeAdNetwork>();
//   Platform& p = installPlatform(world, std::move(o));
//   auto& fake = static_cast<FakeAdNetwork&>(p.ads());
//
// Rules and limits:
// - Everything runs on the main thread. Each frame the Platform advances the ad network's and
//   the notices' unscaled time in its update, and delivers the ad notifications queued so far in
//   its endFrame: between frames, after the frame's scene load, never inside an SDK call. Then
//   its overlay canvas (overlay.h) shows the simulated network's ads and the notices.
// - When a write to the progress store fails (World::prefs().writeProblem()), a notice says once
//   that progress is not being saved, and once that it is again when a later write lands.
// - openURL opens http and https addresses only; anything else is refused with a log line. The
//   address is recorded (openedUrls) and handed to the opener; spaces are sent as %20. The
//   default opener (headless) writes "open URL: <address>"; the desktop plugs in its own.
// - Ad keys are never logged; settings().summary() is the safe form for diagnostics.
// - Replace the ad network only between frames and before anything registered handlers on it:
//   handlers registered on the old network go with it.
// - The simulated network's ads and the notices are widgets of the Platform's overlay canvas
//   (overlay.h); while a full-screen ad shows, the game behind it gets none of the device's input.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/world.h"
#include "platform/ad_network.h"
#include "platform/app_info.h"
#include "platform/clipboard.h"
#include "platform/java_bridge.h"
#include "platform/notices.h"
#include "platform/settings.h"

namespace ft {

class SimulatedAdNetwork;
struct SimulatedAdConfig;
class OverlayCanvas;
class SaveNotice;

// Opens an address with the system's handler; false when it could not.
using UrlOpener = std::function<bool(const std::string& url)>;

struct PlatformOptions {
  // Absent: Settings::load(assetsRoot(), userSettings), with the process environment.
  std::optional<Settings> settings;
  std::optional<std::filesystem::path> userSettings;  // --settings FILE
  // Absent: a SimulatedAdNetwork configured from ads.simulated.*, drawing from world.random().
  std::unique_ptr<AdNetwork> ads;
  UrlOpener opener;                      // absent: log "open URL: ..."
  std::unique_ptr<Clipboard> clipboard;  // absent: MemoryClipboard
};

class Platform : public System {
 public:
  SystemOrder order() const override { return SystemOrder::Platform; }
  // Throws SettingsError when the settings cannot be read.
  Platform(World& world, PlatformOptions options);
  ~Platform() override;

  // The Platform of World::current(), or null.
  static Platform* current();

  const Settings& settings() const { return settings_; }
  // Also rebuilds appInfo().
  void setSettings(Settings s);
  const AppInfo& appInfo() const { return app_; }

  bool openURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void setUrlOpener(UrlOpener opener);

  JavaBridge& java() { return java_; }
  Clipboard& clipboard() { return *clipboard_; }
  void setClipboard(std::unique_ptr<Clipboard> c);
  NoticeQueue& notices() { return notices_; }

  AdNetwork& ads() { return *ads_; }
  template <class T>
  T& setAdNetwork(std::unique_ptr<T> n) {
    T& ref = *n;
    replaceAds(std::move(n));
    return ref;
  }
  // The simulated network when that is the one installed (the overlay canvas shows it).
  SimulatedAdNetwork* simulatedAds();
  // Installs a simulated network with these settings, on the world's random numbers,
  // unscaled clock and log (as the platform makes its own when none is given).
  SimulatedAdNetwork& simulateAds(const SimulatedAdConfig& cfg);

  // The notice shown when the share request copied its text.
  static constexpr const char* kShareNotice = "Link copied to the clipboard";
  // Shown once when a progress write fails (the reason follows) and once when one lands again.
  static constexpr const char* kNotSavedNotice = "Progress is not being saved";
  static constexpr const char* kSavedAgainNotice = "Progress is saved again";

  void update(float dt) override;
  void endFrame() override;

 private:
  void replaceAds(std::unique_ptr<AdNetwork> n);
  void startActivity(const JavaIntent& intent);

  World& world_;
  Settings settings_;
  AppInfo app_;
  UrlOpener opener_;
  std::vector<std::string> opened_;
  JavaBridge java_;
  std::unique_ptr<Clipboard> clipboard_;
  NoticeQueue notices_;
  std::unique_ptr<AdNetwork> ads_;
  std::unique_ptr<OverlayCanvas> overlay_;
  std::unique_ptr<SaveNotice> saveNotice_;
};

// Adds the Platform to the world, or returns the one already there after applying the options
// that are given (settings, ads, opener, clipboard). Logs the settings' warnings (key names only).
Platform& installPlatform(World& world, PlatformOptions options = {});

}  // namespace ft
