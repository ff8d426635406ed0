// Laser_Aim: points the doll's eye beams at the runner being shot. On the eye-laser
// object (GameManager's Eye_Lazer_Obj, which the round switches on for a red light):
// each frame it is on, every beam runs from its eye to the target's chest.
//
//   {"type": "Laser_Aim", "Player": {"ref": "player"}, "Eyes": [{"ref": "eyeL"}, {"ref": "eyeR"}],
//    "Beams": [{"ref": "beamL"}, {"ref": "beamR"}]}
//
// Target, in this order: the player once shot; else the shot bot nearest the player
// (so the beam is seen hitting); else the player, whom the doll is watching. A beam is a
// unit box stretched along its forward axis; the laser object keeps scale 1 so the
// beam's local scale is its length in metres.
#pragma once

#include <vector>

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class PlayerMovement;
class Transform;
class TypeRegistry;

class Laser_Aim : public Behaviour {
 public:
  Ref<PlayerMovement> Player;
  std::vector<Ref<Transform>> Eyes;
  std::vector<Ref<Transform>> Beams;
  float Beam_Width = 0.06f;
  float Chest_Height = 1.2f;

  void Update() override;

  // Where the beams meet this frame (for tests).
  Vec3 target() const { return target_; }

 private:
  Vec3 chooseTarget() const;
  Vec3 target_;
};

void registerLaserAim(TypeRegistry& r);

}  // namespace ft
