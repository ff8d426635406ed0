// Rain_Streaks: falling streaks of rain, made from one template shape copied many
// times inside a box around its object and moved down each frame, wrapping to the top.
// It fills in what soft particle dots cannot: long thin lines that read as rain.
//
//   {"type": "Rain_Streaks", "Streak": {"ref": "streakShape"}, "Count": 220,
//    "Area": [30, 16, 30], "Fall_Speed": 18, "Slant": 0.12, "Follow": {"ref": "cam"}}
//
// Rules: the copies are made when the object first runs (so a scene without rain pays
// nothing) and lie in its local space; their spread comes from a generator of its own
// (seeded by `Seed`), so the game's random draws are untouched. Switching the object
// off hides them all with it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class Transform;
class TypeRegistry;

class Rain_Streaks : public Behaviour {
 public:
  Ref<GameObject> Streak;  // the template, kept inactive in the scene
  int Count = 200;
  Vec3 Area{40, 18, 60};  // the box the streaks fall through, centred on the object
  float Fall_Speed = 18;
  float Slant = 0.1f;     // sideways drift per metre of fall
  Ref<Transform> Follow;  // optional: the box stays around this (the camera), in x and z
  Vec3 Follow_Offset{0, 0, 8};

  void Start() override;
  void Update() override;

  size_t streakCount() const { return streaks_.size(); }

 private:
  std::vector<Ref<Transform>> streaks_;
};

void registerRainStreaks(TypeRegistry& r);

}  // namespace ft
