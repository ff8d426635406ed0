/*
 * Scatters copies of one template through a box, then slides them down it frame by frame. Start
 * fills streaks_ once; Update first moves the object to the followed transform, then steps the
 * streaks in local space, so they travel with it. The copies are reused for as long as it rains.
 */
#include "redlight/rain_streaks.h"

#include <random>

#include "core/reflect.h"
#include "core/world.h"

namespace ft {

void Rain_Streaks::Start() {
  GameObject* tmpl = Streak.get();
  // A filled list means the copies already exist, so a repeated call adds none.
  if (!tmpl || !streaks_.empty()) return;
  std::minstd_rand gen(12345u);
  std::uniform_real_distribution<float> u(-0.5f, 0.5f);
  Transform& self = transform();
  for (int i = 0; i < Count; ++i) {
    const Vec3 local{u(gen) * Area.x, u(gen) * Area.y, u(gen) * Area.z};
    GameObject& s = world().instantiate(*tmpl, &self);
    s.transform().setLocalPosition(local);
    s.SetActive(true);
    streaks_.emplace_back(&s.transform());
  }
}

void Rain_Streaks::Update() {
  if (Transform* f = Follow.get()) {
    const Vec3 at = f->position();
    transform().setPosition(
        {at.x + Follow_Offset.x, transform().position().y, at.z + Follow_Offset.z});
  }
  const float fall = Fall_Speed * Time::deltaTime();
  const float half = Area.y * 0.5f;
  for (const Ref<Transform>& r : streaks_) {
    Transform* t = r.get();
    if (!t) continue;
    Vec3 p = t->localPosition();
    p.y -= fall;
    p.x += fall * Slant;
    // In a box 18 high with Slant 0.1, a streak at y -9.2 goes to 8.8 and back 1.8 in x. That
    // undoes the drift of one full fall, which would otherwise carry the rain sideways out of the
    // box.
    if (p.y < -half) {
      p.y += Area.y;
      p.x -= Area.y * Slant;
    }
    t->setLocalPosition(p);
  }
}

void registerRainStreaks(TypeRegistry& r) {
  r.add<Rain_Streaks>("Rain_Streaks")
      .field("Streak", &Rain_Streaks::Streak, Need::Required)
      .field("Count", &Rain_Streaks::Count)
      .field("Area", &Rain_Streaks::Area)
      .field("Fall_Speed", &Rain_Streaks::Fall_Speed)
      .field("Slant", &Rain_Streaks::Slant)
      .field("Follow", &Rain_Streaks::Follow)
      .field("Follow_Offset", &Rain_Streaks::Follow_Offset);
}

}  // namespace ft
