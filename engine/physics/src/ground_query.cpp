#include "ground_query.h"

#include <memory>
#include <unordered_map>

#include "physics/physics_system.h"
#include "view/view.h"

namespace ft {

namespace {

// A physics ray per caster and frame (with a transform sync inside each) costs more than
// drawing a crowd, so an answer is reused until its caster moves or it is a few frames old.
class GroundCache {
 public:
  explicit GroundCache(World& w) : world_(w) {}

  std::optional<float> below(const GameObject& caster, Vec3 p) {
    PhysicsSystem* ps = world_.system<PhysicsSystem>();
    if (!ps) return std::nullopt;
    const auto frame = static_cast<uint32_t>(world_.time().frameCount);
    if (frame != lastPrune_ && frame % 64 == 0) {
      lastPrune_ = frame;
      std::erase_if(hits_, [&](const auto& e) { return frame - e.second.seen > 64; });
    }
    auto [it, fresh] = hits_.try_emplace(caster.id());
    Hit& h = it->second;
    h.seen = frame;
    if (fresh) {
      // Casters that appear together refresh on different frames from then on.
      h.checked = frame - static_cast<uint32_t>(caster.id() % kMaxAge);
    } else if (frame - h.checked < kMaxAge && (p - h.from).length() <= kMaxMove) {
      return h.y;
    } else {
      h.checked = frame;
    }
    h.from = p;
    h.y = cast(*ps, caster, p);
    return h.y;
  }

 private:
  static constexpr uint32_t kMaxAge = 8;   // frames
  static constexpr float kMaxMove = 0.2f;  // metres, in any direction

  struct Hit {
    Vec3 from;
    std::optional<float> y;
    uint32_t checked = 0, seen = 0;
  };

  // Down from `p` through the caster's own colliders to the first other surface.
  static std::optional<float> cast(PhysicsSystem& ps, const GameObject& caster, Vec3 p) {
    const Transform* root = &const_cast<GameObject&>(caster).transform();
    while (root->parent()) root = root->parent();
    Vec3 o = p;
    for (int i = 0; i < 4; ++i) {
      auto hit = ps.raycast(Ray{o, {0, -1, 0}}, 60);
      if (!hit) break;
      if (hit->object && !hit->object->transform().isChildOf(*root) &&
          &hit->object->transform() != root)
        return hit->point.y;
      o = hit->point - Vec3{0, 0.05f, 0};
    }
    return std::nullopt;
  }

  World& world_;
  std::unordered_map<uint64_t, Hit> hits_;
  uint32_t lastPrune_ = 0;
};

}  // namespace

void plugGroundQuery(World& w) {
  auto cache = std::make_shared<GroundCache>(w);
  installView(w).setGroundQuery(
      [cache](const GameObject& caster, Vec3 from) { return cache->below(caster, from); });
}

}  // namespace ft
