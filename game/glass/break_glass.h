// BreakGlass: a breakable glass panel. BreakIt swaps the panel for a loose set of
// shards (one of its templates, chosen at random), plays the break sound at its place
// and removes the panel; a GlassBreaker on a landing body calls it when the landing
// passes the panel's thresholds. From its first frame a panel that will hold
// (BreakByImpulse off) shows its highlight twice: the safe-panel hint.
//
//   panel: tag "Platform", a solid BoxCollider, Platform, BreakGlass with
//   BrokenGlassGO = [shard templates], SoundEmitter = a template that plays on creation,
//   BlinkGlass = an inactive highlight child.
//
// Rules: the hint waits in game time: on 0.5 s after the first frame, off at 0.8 s,
// on from 1.1 s to 4.1 s; never on a fragile panel. Shards take ShardMaterial and
// ShardMass and no velocity of their own; they go after ShardsLifetime (0 or less keeps
// them), the sound emitter after SoundEmitterLifetime. A panel breaks once.
#pragma once

#include <string>
#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace ft {
class TypeRegistry;
}

namespace ft::glass {

class BreakGlass : public Behaviour {
 public:
  std::vector<Ref<GameObject>> BrokenGlassGO;
  Ref<GameObject> BrokenGlassInstance;
  bool BreakSound = true;
  Ref<GameObject> SoundEmitter;
  float SoundEmitterLifetime = 2;
  float ShardsLifetime = 3;
  float ShardMass = 0.5f;
  std::string ShardMaterial;
  bool BreakByVelocity = true;
  float BreakVelocity = 2;
  bool BreakByImpulse = false;
  float BreakImpulse = 2;
  bool BreakByClick = false;
  float SlowdownCoefficient = 0.6f;
  Ref<GameObject> BlinkGlass;

  void Start() override;
  void OnPointerDown() override;

  void BreakIt();
  Routine WAit_For_Glass_Blink();

 private:
  void setBlink(bool on);
  bool broken_ = false;
};

void registerBreakGlass(TypeRegistry& r);

}  // namespace ft::glass
