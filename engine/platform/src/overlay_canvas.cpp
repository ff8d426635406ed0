/*
 * Draws the platform's own layer over the game: simulated banners, the full-screen ad and the
 * current notice. sync() drives it: it reads the ad network and the notice queue, creates the
 * object tree through build() the first time something has to show, then copies the state into
 * those objects and switches them on or off. Presses go to the ad network, and a later sync()
 * picks up what they changed. Banners are synced before the notice, which must know whether one
 * occupies the bottom edge.
 */
#include "overlay_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/world.h"
#include "platform/overlay.h"
#include "platform/platform.h"
#include "platform/simulated_ad_network.h"
#include "ui/ui.h"

namespace ft {

namespace {

// Reference pixels of the canvas (1280x720, scaled by the screen height).
constexpr float kBannerWidth = 728, kBannerHeight = 64;

GameObject& child(World& w, GameObject& parent, const char* name) {
  return w.createObject(name, &parent.transform());
}

// Anchors and pivot are fractions with y running downwards, so {0.5, 1} is the middle of the
// bottom edge. The size adds to the span between the anchors: a width of 0 across anchors 0 to 1
// fills the parent.
UIRect& place(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 offset, Vec2 size) {
  auto* r = o.addComponent<UIRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->offset = offset;
  r->size = size;
  return *r;
}

// A full-width band of the panel whose top edge sits `top` of the way down, moved by `dy`.
void band(GameObject& o, float top, float dy, float height) {
  // On the 560 high ad panel, top 0.14 is 78.4 down. The title is 70 high there, and the subtitle
  // uses the same top with dy 70, so it starts where the title ends.
  place(o, {0, top}, {1, top}, {0.5f, 0}, {0, dy}, {0, height});
}

Image& image(GameObject& o, Color c, const char* sprite = "", float radius = -1) {
  auto* i = o.addComponent<Image>();
  i->color = c;
  i->sprite = sprite;
  i->cornerRadius = radius;
  i->raycastTarget = false;  // the overlay's buttons take the presses
  return *i;
}

Text& text(GameObject& o, std::string s, float size, Color c, TextAlign align, bool bold) {
  auto* t = o.addComponent<Text>();
  t->text = std::move(s);
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  t->bold = bold;
  return *t;
}

// A press area that keeps the look of what it covers.
Button& button(GameObject& o, std::function<void()> onPress) {
  auto* b = o.addComponent<Button>();
  b->hoverColor = b->pressedColor = Color::white();
  b->onPress = std::move(onPress);
  return *b;
}

}  // namespace

bool OverlayCanvas::build() {
  if (root_) return true;
  // With no UI system yet, root_ stays null and a later sync() tries again.
  if (!world_.system<UiSystem>()) return false;
  GameObject& root = world_.createObject(overlay::kCanvas);
  // The tree has to survive scene loads, since the pointers kept to its parts are reused on later
  // syncs.
  world_.dontDestroyOnLoad(root);
  auto* c = root.addComponent<Canvas>();
  c->sortOrder = overlay::kSortOrder;
  root_ = &root;
  canvas_ = c;
  // Banners, then the full-screen ad over them, then the notice over both.
  banners_ = &child(world_, root, "PlatformBanners");
  makeAd();
  makeNotice();
  return true;
}

OverlayCanvas::Banner OverlayCanvas::makeBanner(const std::string& unit) {
  GameObject& o = world_.createObject(overlay::kBannerPrefix + unit, &banners_->transform());
  place(o, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kBannerWidth, kBannerHeight});
  Banner b{&o, &image(o, {0.13f, 0.15f, 0.2f, 1})};
  // The network is looked up at press time and not captured, because setAdNetwork() can replace it
  // while the banner object lives on.
  button(child(world_, o, "PlatformBannerPress"), [this, unit] {
    if (SimulatedAdNetwork* ads = platform_.simulatedAds()) ads->clickBanner(unit);
  });
  GameObject& badge = child(world_, o, "PlatformBannerBadge");
  place(badge, {0, 0}, {0, 0}, {0, 0}, {10, 14}, {44, 36});
  image(badge, {0.98f, 0.78f, 0.2f, 1}, "rounded", 6);
  text(badge, "AD", 18, {0.1f, 0.1f, 0.1f, 1}, TextAlign::Center, true);
  GameObject& label = child(world_, o, "PlatformBannerLabel");
  // Starts 12 to the right of the badge, which ends at 54. On the full 728 width the label is 648
  // wide and ends at 714, 14 short of the edge.
  place(label, {0, 0}, {1, 1}, {0, 0}, {66, 0}, {-80, 0});
  text(label, "Simulated banner ad", 24, {0.95f, 0.95f, 0.95f, 1}, TextAlign::Left, false);
  return b;
}

void OverlayCanvas::makeAd() {
  GameObject& o = child(world_, *root_, overlay::kAd);
  image(o, {0.02f, 0.02f, 0.05f, 0.92f});
  // Created before the panel, so the close control made further down lies over this press area and
  // is not covered by it.
  button(child(world_, o, "PlatformAdBody"), [this] {
    if (SimulatedAdNetwork* ads = platform_.simulatedAds()) ads->clickAd();
  });
  GameObject& panel = child(world_, o, overlay::kAdPanel);
  place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 560});
  ad_.object = &o;
  ad_.panel = &panel;
  ad_.panelImage = &image(panel, Color::white(), "rounded", 28);
  GameObject& title = child(world_, panel, "PlatformAdTitle");
  band(title, 0.14f, 0, 70);
  ad_.title = &text(title, "", 54, Color::white(), TextAlign::Center, true);
  GameObject& sub = child(world_, panel, "PlatformAdSubtitle");
  band(sub, 0.14f, 70, 40);
  text(sub, "A simulated ad: no network, no tracking", 24, {1, 1, 1, 0.75f}, TextAlign::Center,
       false);
  GameObject& count = child(world_, panel, "PlatformAdCountdown");
  band(count, 0.55f, 0, 50);
  ad_.countdown = &text(count, "", 34, {1, 0.92f, 0.5f, 1}, TextAlign::Center, true);
  GameObject& bar = child(world_, panel, "PlatformAdBar");
  place(bar, {0.15f, 0.72f}, {0.85f, 0.72f}, {0.5f, 0}, {0, 0}, {0, 16});
  image(bar, {0, 0, 0, 0.35f}, "rounded", 8);
  ad_.barFill = &image(child(world_, bar, "PlatformAdBarFill"), {1, 0.85f, 0.3f, 1}, "rounded", 8);
  GameObject& foot = child(world_, panel, "PlatformAdFooter");
  band(foot, 0.8f, 0, 40);
  text(foot, "Tap the ad to visit the advertiser", 22, {1, 1, 1, 0.6f}, TextAlign::Center, false);
  GameObject& close = child(world_, panel, overlay::kAdClose);
  place(close, {1, 0}, {1, 0}, {1, 0}, {-12, 12}, {56, 56});
  image(close, {0, 0, 0, 0.45f}, "circle");
  ad_.close = &button(close, [this] {
    if (SimulatedAdNetwork* ads = platform_.simulatedAds()) ads->closeAd();
    sync();  // gone at once: the frame's later events reach the game again
  });
  GameObject& ring = child(world_, close, "PlatformAdCloseRing");
  place(ring, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-6, -6});
  image(ring, {1, 1, 1, 0.95f}, "ring");
  text(child(world_, close, "PlatformAdCloseMark"), "\xC3\x97", 40, Color::white(),
       TextAlign::Center, true);
  // Hidden until syncAd() finds an ad to show.
  o.setActive(false);
}

void OverlayCanvas::makeNotice() {
  GameObject& o = child(world_, *root_, overlay::kNotice);
  notice_.object = &o;
  notice_.rect = &place(o, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -36}, {56, 54});
  notice_.image = &image(o, {0.08f, 0.08f, 0.1f, 0.88f}, "rounded", 27);
  notice_.text = &text(o, "", 26, Color::white(), TextAlign::Center, false);
  o.setActive(false);
}

void OverlayCanvas::sync() {
  SimulatedAdNetwork* ads = platform_.simulatedAds();
  bool needed = platform_.notices().current() || (ads && ads->showing());
  if (ads && !needed)
    for (const auto& b : ads->banners()) needed |= b.visible && b.loaded;
  // Nothing is created while there is nothing to show. Once the tree exists the sync runs
  // regardless, since it is also what hides things again.
  if (!root_ && (!needed || !build())) return;
  Vec2 screen = world_.screenSize();
  // A 1920x1080 screen gives scale 1.5 and a reference width of 1280. A height of zero falls back
  // to 1 to avoid dividing by it.
  const float scale = screen.y > 0 ? screen.y / 720.0f : 1.0f;
  const float refWidth = screen.x / scale;
  bool bottomBanner = syncBanners(refWidth);
  syncAd(refWidth);
  syncNotice(bottomBanner);
}

// Returns whether a banner is on show at the bottom, which makes syncNotice() move the notice up.
bool OverlayCanvas::syncBanners(float refWidth) {
  bool bottom = false;
  std::vector<SimulatedAdNetwork::BannerView> views;
  if (SimulatedAdNetwork* ads = platform_.simulatedAds()) views = ads->banners();
  std::vector<const GameObject*> shown;
  for (const auto& v : views) {
    if (!v.visible || !v.loaded) continue;
    // Banner objects are kept per ad unit; a new entry has no object yet and gets one here.
    Banner& b = bannerViews_[v.adUnitId];
    if (!b.object) b = makeBanner(v.adUnitId);
    const bool top = v.position == BannerPosition::TopCenter;
    bottom |= !top;
    auto* r = b.object->getComponent<UIRect>();
    const float y = top ? 0.0f : 1.0f;
    // Anchor and pivot share one point, which sets the banner flush against the top or bottom
    // edge.
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, y};
    r->size = {std::min(refWidth, kBannerWidth), kBannerHeight};
    // A background with zero alpha, such as the clear one a banner starts with, is replaced by the
    // dark default so that the label stays readable.
    b.background->color = v.background.a > 0 ? v.background : Color{0.13f, 0.15f, 0.2f, 1};
    shown.push_back(b.object.get());
  }
  // Banners not shown this time are switched off and kept for reuse. With no simulated network the
  // list is empty, so this hides them all.
  for (auto& [unit, b] : bannerViews_)
    if (b.object)
      b.object->setActive(std::find(shown.begin(), shown.end(), b.object.get()) != shown.end());
  return bottom;
}

void OverlayCanvas::syncAd(float refWidth) {
  SimulatedAdNetwork* ads = platform_.simulatedAds();
  auto shown = ads ? ads->showing() : std::nullopt;
  // Written on every sync, also without an ad, so that the canvas stops being modal once the ad
  // has closed.
  canvas_->modal = shown.has_value();
  ad_.object->setActive(shown.has_value());
  if (!shown) return;
  const bool rewarded = shown->format == AdFormat::Rewarded;
  // Leaves 20 on each side of a narrow screen: a reference width of 800 gives a 760 panel, and
  // from 940 up it stays at 900.
  ad_.panel->getComponent<UIRect>()->size = {std::min(refWidth - 40, 900.0f), 560};
  ad_.panelImage->color = rewarded ? Color{0.36f, 0.2f, 0.55f, 1} : Color{0.1f, 0.42f, 0.45f, 1};
  ad_.title->text = rewarded ? "Rewarded video" : "Interstitial ad";
  char line[96];
  // Rounded up, so 4.2 s left reads 5 and 0.3 s reads 1; zero is reached just when the text
  // switches to its finished form.
  const int secs = static_cast<int>(std::ceil(shown->remaining));
  // The finished texts have no %d; snprintf ignores the surplus argument.
  if (rewarded)
    std::snprintf(line, sizeof line, shown->remaining > 0 ? "Reward in %d s" : "Reward earned!",
                  secs);
  else
    std::snprintf(line, sizeof line,
                  shown->remaining > 0 ? "Ad ends in %d s" : "Close the ad to go on", secs);
  ad_.countdown->text = line;
  // With 2 of 5 seconds remaining the bar is 0.6 full. A zero duration counts as finished.
  const float done =
      shown->duration > 0 ? static_cast<float>(1 - shown->remaining / shown->duration) : 1;
  ad_.barFill->fillMethod = FillMethod::Horizontal;
  ad_.barFill->setFillAmount(done);
  // The keys close it only once the countdown is over; a press on the control at any time.
  ad_.close->defaultButton = shown->remaining <= 0;
}

void OverlayCanvas::syncNotice(bool bottomBanner) {
  const ft::Notice* n = platform_.notices().current();
  notice_.object->setActive(n != nullptr);
  if (!n) return;
  const float size = 26;
  // The text is measured at its real pixel size and converted back to reference units: at scale
  // 1.5 a 300 pixel line is 200 wide. The 56 added below leaves 28 on each side of the centred
  // text.
  const float scale = world_.screenSize().y > 0 ? world_.screenSize().y / 720.0f : 1.0f;
  float tw = 0;
  if (auto* ui = world_.system<UiSystem>())
    tw = ui->textWidth(n->text, size * scale, false) / scale;
  notice_.rect->size = {tw + 56, 54};
  // The notice sits 36 above the bottom edge, or 100 above it when a 64 high banner is there.
  notice_.rect->offset = {0, -(bottomBanner ? kBannerHeight : 0) - 36};
  // Fades in over the first 0.2 s and out over the last 0.35 s, whichever is lower: 0.1 s after
  // posting a 3 s notice it is 0.5, and with 0.07 s left it is 0.2. Posting the same text again
  // restarts the fade.
  const float fade = clamp01(std::min(n->remaining / 0.35f, (n->duration - n->remaining) / 0.2f));
  notice_.image->color = {0.08f, 0.08f, 0.1f, 0.88f * fade};
  notice_.text->text = n->text;
  notice_.text->color = {1, 1, 1, fade};
}

}  // namespace ft
