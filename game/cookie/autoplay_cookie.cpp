#include "cookie/autoplay_cookie.h"

#include <limits>
#include <unordered_map>

#include "cookie/cookie_break.h"
#include "cookie/cookie_game_manager.h"
#include "core/game_object.h"
#include "core/input.h"
#include "physics/colliders.h"
#include "ui/ui_system.h"
#include "view/camera.h"

namespace ft {

namespace {

// Seconds between two taps: a player finds the next piece, aims and taps.
constexpr float kTapGapMin = 0.28f, kTapGapMax = 0.5f;
// Seconds after the start before the first tap (the cookie comes into view).
constexpr double kFirstTapDelay = 0.6;
// A piece this far from where it lay when the cookie came into view has broken out.
constexpr float kMovedOut = 0.01f;

bool shown(const GameObject* o) {
  return o && o->activeInHierarchy();
}

// Where the piece's top face shows on screen: the middle of its collider's upper points.
std::optional<Vec2> screenSpot(const Cookie_Break& piece, const Camera& cam) {
  const Transform& t = piece.transform();
  Vec3 local;
  if (const auto* c = piece.gameObject().getComponent<MeshCollider>(); c && !c->points().empty()) {
    float top = -std::numeric_limits<float>::max();
    for (Vec3 p : c->points()) top = std::max(top, p.y);
    Vec3 sum;
    int n = 0;
    for (Vec3 p : c->points())
      if (p.y >= top - 1e-4f) sum = sum + p, ++n;
    local = sum * (1.0f / static_cast<float>(n));
  }
  const Vec3 s = cam.worldToScreenPoint(t.transformPoint(local));
  const Vec2 size = piece.world().screenSize();
  if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > size.x || s.y > size.y) return std::nullopt;
  return Vec2{s.x, s.y};
}

class CookieAutoplay : public RoundAutoplay {
 public:
  CookieAutoplay(World& w, AutoplayConfig c)
      : RoundAutoplay(w, c, "Cookie"), pace_(c.seed ^ 0x636f6f6bULL) {}

 protected:
  RoundManager* manager() override { return Cookie_Game_Manager::instance.get(); }
  const char* startOperation() const override { return "BT_Select_Cookie"; }

  void onSceneBegin(RoundManager& /*m*/) override {
    nextTap_ = -1;
    dawdling_ = false;
    last_ = {-1, -1};
    seenAt_.clear();
    taps_ = 0;
    // A careless round has one slip, some taps in: half the careless players tap the
    // shape itself, half forget the clock.
    slipAt_ = drawSlip(12);
    slipIsShape_ = pace_.value() < 0.5f;
  }

  void play(RoundManager& m) override {
    auto& gm = static_cast<Cookie_Game_Manager&>(m);
    if (gm.IS_Kill_Player || dawdling_) return;
    const double t = now();
    if (nextTap_ < 0) nextTap_ = t + kFirstTapDelay;
    if (t < nextTap_) return;
    Camera* cam = Camera::main();
    GameObject* cookie = shownCookie(gm);
    if (!cam || !cookie) return;
    nextTap_ = t + pace_.range(kTapGapMin, kTapGapMax);

    const bool slip = taps_ == slipAt_;
    if (slip && !slipIsShape_) {
      dawdling_ = true;
      return;
    }
    if (auto spot = pick(*cookie, *cam, slip)) {
      tapAt(*spot);
      ++taps_;
    }
  }

 private:
  GameObject* shownCookie(Cookie_Game_Manager& gm) const {
    for (const Ref<GameObject>& c : gm.All_Cookie_Obj)
      if (shown(c.get())) return c.get();
    return nullptr;
  }

  // Whether the piece still lies where it was when the cookie came into view: what a
  // player sees of a piece that has not been broken out yet.
  bool inPlace(const Cookie_Break& p) {
    const Vec3 at = p.transform().position();
    auto [it, first] = seenAt_.try_emplace(&p, at);
    return first || (it->second - at).length() < kMovedOut;
  }

  // The piece in place on screen nearest the last tap (the shape itself when `wrong`).
  std::optional<Vec2> pick(GameObject& cookie, const Camera& cam, bool wrong) {
    std::optional<Vec2> best;
    float bestD = std::numeric_limits<float>::max();
    for (Cookie_Break* p : cookie.getComponentsInChildren<Cookie_Break>()) {
      if (!inPlace(*p) || p->gameObject().compareTag("Cookie") != wrong) continue;
      auto spot = screenSpot(*p, cam);
      // A piece under a widget (the banner) is out of reach: the press goes to the widget.
      if (!spot || covered(*spot)) continue;
      const float d = last_.x < 0 ? -spot->y : (*spot - last_).length();
      if (d < bestD) bestD = d, best = spot;
    }
    return best;
  }

  bool covered(Vec2 spot) {
    const UiSystem* ui = world().system<UiSystem>();
    return ui && ui->hitTest(spot).object;
  }

  void tapAt(Vec2 spot) {
    last_ = spot;
    InputEvent down;
    down.kind = InputEvent::Kind::PointerDown;
    down.pos = spot;
    world().queueInput(down);
    InputEvent up = down;
    up.kind = InputEvent::Kind::PointerUp;
    world().queueInput(up);
  }

  std::unordered_map<const Cookie_Break*, Vec3> seenAt_;
  RandomSource pace_;
  double nextTap_ = -1;
  bool dawdling_ = false;
  int taps_ = 0, slipAt_ = -1;
  bool slipIsShape_ = false;
  Vec2 last_{-1, -1};
};

}  // namespace

void installCookieAutoplay(World& w, AutoplayConfig config) {
  installRoundAutoplay<CookieAutoplay>(w, std::move(config));
}

}  // namespace ft
