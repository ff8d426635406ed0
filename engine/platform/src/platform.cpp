/*
 * Ties one World to its settings, ads, clipboard, URL opener, notices and overlay. Each frame,
 * update() passes unscaled time to the ad network and the notices; endFrame() then lets the
 * network deliver what is pending, checks the progress store and syncs the overlay last, so a
 * notice posted on the way is there to be shown in the same frame. Opening a URL or sharing text
 * ends in a replaceable opener or clipboard, with a logging opener and an in-memory clipboard as
 * fallbacks.
 */
#include "platform/platform.h"

#include <cctype>

#include "core/assets.h"
#include "overlay_canvas.h"
#include "platform/simulated_ad_network.h"
#include "save_notice.h"

namespace ft {

namespace {

// Settings passed in the options win outright: they are moved out of `o`, and neither settings
// file is read.
Settings loadSettings(PlatformOptions& o) {
  if (o.settings) return std::move(*o.settings);
  return Settings::load(assetsRoot(), o.userSettings);
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// "http://" or "https://" followed by a host; no control characters anywhere.
bool isWebAddress(std::string_view url) {
  size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (rest >= url.size() || url[rest] == '/' || url[rest] == ' ') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

std::string encodeSpaces(const std::string& url) {
  std::string r;
  for (char c : url) r += c == ' ' ? std::string("%20") : std::string(1, c);
  return r;
}

}  // namespace

// The overlay only stores the reference to *this, so it can be made before the Platform is
// complete.
Platform::Platform(World& world, PlatformOptions o)
    : world_(world),
      settings_(loadSettings(o)),
      app_(AppInfo::fromSettings(settings_)),
      java_(&world.logHub()),
      clipboard_(o.clipboard ? std::move(o.clipboard) : std::make_unique<MemoryClipboard>()),
      notices_(&world.logHub()),
      overlay_(std::make_unique<OverlayCanvas>(world, *this)),
      saveNotice_(std::make_unique<SaveNotice>()) {
  setUrlOpener(std::move(o.opener));
  java_.setActivityStarter([this](const JavaIntent& in) { startActivity(in); });
  if (o.ads) {
    ads_ = std::move(o.ads);
    ads_->setTrace(&world_.trace());
  } else {
    simulateAds(SimulatedAdConfig::fromSettings(settings_));
  }
}

SimulatedAdNetwork& Platform::simulateAds(const SimulatedAdConfig& cfg) {
  // The clock reads unscaled time on each call, so scaling game time does not stretch ad delays.
  World* w = &world_;
  return setAdNetwork(std::make_unique<SimulatedAdNetwork>(
      world_.random(), cfg, [w] { return w->time().unscaledTime; }, &world_.logHub()));
}

// Defined here because deleting through unique_ptr needs the complete OverlayCanvas and
// SaveNotice.
Platform::~Platform() = default;

Platform* Platform::current() {
  World* w = World::current();
  return w ? w->system<Platform>() : nullptr;
}

void Platform::setSettings(Settings s) {
  settings_ = std::move(s);
  // app_ is derived from settings_, so both change together; a running ad network keeps its old
  // configuration.
  app_ = AppInfo::fromSettings(settings_);
}

void Platform::setUrlOpener(UrlOpener opener) {
  if (opener) {
    opener_ = std::move(opener);
    return;
  }
  LogHub* log = &world_.logHub();
  opener_ = [log](const std::string& url) {
    log->write("open URL: " + url);
    return true;
  };
}

bool Platform::openURL(const std::string& url) {
  if (!isWebAddress(url)) {
    world_.logHub().write("open URL refused (only http and https addresses open): " + url);
    return false;
  }
  std::string u = encodeSpaces(url);
  if (world_.trace().on()) world_.trace().emit("open URL \"" + u + "\"");
  // Recorded before the opener runs, so failed attempts are listed too, but refused addresses are
  // not.
  opened_.push_back(u);
  bool ok = opener_(u);
  if (!ok) world_.logHub().write("open URL failed: " + u);
  return ok;
}

void Platform::setClipboard(std::unique_ptr<Clipboard> c) {
  clipboard_ = c ? std::move(c) : std::make_unique<MemoryClipboard>();
}

void Platform::replaceAds(std::unique_ptr<AdNetwork> n) {
  // update() and endFrame() use ads_ without a null check, so a null network must not replace it.
  if (!n) return;
  ads_ = std::move(n);
  ads_->setTrace(&world_.trace());
}

SimulatedAdNetwork* Platform::simulatedAds() {
  return dynamic_cast<SimulatedAdNetwork*>(ads_.get());
}

// The desktop meaning of starting a share activity: there is no share sheet, so the text the
// player would have sent goes to the clipboard and a notice says so.
void Platform::startActivity(const JavaIntent& in) {
  std::string text = in.stringExtra(JavaBridge::EXTRA_TEXT);
  if (text.empty()) text = in.stringExtra(JavaBridge::EXTRA_SUBJECT);
  if (TraceHub& t = world_.trace(); t.on())
    t.emit("share \"" + text + "\" (action " + in.action + ")");
  if (in.action != JavaBridge::ACTION_SEND || text.empty()) {
    world_.logHub().write("share: nothing to do here for intent " +
                          (in.action.empty() ? std::string("(no action)") : in.action));
    return;
  }
  if (!clipboard_->setText(text)) {
    world_.logHub().write("share: the clipboard is not available");
    return;
  }
  notices_.post(kShareNotice);
}

void Platform::update(float) {
  const TimeState& t = world_.time();
  ads_->tick(t.unscaledTime);
  notices_.advance(t.unscaledDeltaTime);
}

void Platform::endFrame() {
  ads_->deliverPending();
  saveNotice_->check(world_.prefs(), notices_);
  overlay_->sync();
}

}  // namespace ft
