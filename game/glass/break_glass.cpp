/*
 * Two separate paths run here: a timed highlight started on the first frame, and the break itself,
 * reached by a click or by a call from outside. The break latches broken_, releases the obstacle,
 * spawns and tunes the shards, spawns the sound, and removes the panel last, since the earlier
 * steps still read the panel's transform and fields.
 */
#include "glass/break_glass.h"

#include "core/world.h"
#include "glass/platform.h"
#include "physics/rigidbody.h"
#include "view/mesh_renderer.h"

namespace ft::glass {

namespace {

constexpr double kBlinkDelay = 0.5, kBlinkOff = 0.3, kBlinkGap = 0.3, kBlinkHold = 3;

}  // namespace

void BreakGlass::Start() {
  startRoutine(WAit_For_Glass_Blink());
}

void BreakGlass::OnPointerDown() {
  if (BreakByClick) BreakIt();
}

void BreakGlass::setBlink(bool on) {
  if (BlinkGlass) BlinkGlass->SetActive(on);
}

Routine BreakGlass::WAit_For_Glass_Blink() {
  co_await wait(kBlinkDelay);
  // The flag is read after the first wait, long after Glass_Random_Set has written it in Awake, so
  // the hint follows the row's final layout.
  if (BreakByImpulse) co_return;
  setBlink(true);
  co_await wait(kBlinkOff);
  setBlink(false);
  co_await wait(kBlinkGap);
  setBlink(true);
  co_await wait(kBlinkHold);
  setBlink(false);
}

void BreakGlass::BreakIt() {
  // Two bodies landing in one physics step both see the panel; it breaks once.
  if (broken_) return;
  broken_ = true;
  World& w = world();
  Transform& t = transform();
  if (auto* p = gameObject().getComponent<Platform>())
    if (GameObject* obstacle = p->Obstacle.get()) {
      // An obstacle parented under the panel would be destroyed with it at the end; detaching it
      // to no parent lets it outlive the panel.
      obstacle->SetActive(true);
      obstacle->transform().setParent(nullptr, true);
    }
  if (!BrokenGlassGO.empty()) {
    // The size serves as an exclusive upper bound: three templates give index 0, 1 or 2. The empty
    // check above guarantees at least one choice.
    const int i = Random::range(0, static_cast<int>(BrokenGlassGO.size()));
    if (GameObject* tmpl = BrokenGlassGO[static_cast<size_t>(i)].get()) {
      GameObject& shards = w.instantiate(*tmpl, t.position(), t.rotation());
      BrokenGlassInstance = &shards;
      // The panel's world scale is copied, so a panel sized through its parents still gets shards
      // to match.
      shards.transform().setLocalScale(t.lossyScale());
      // Only direct children of the template get the material and mass; deeper objects keep their
      // own.
      for (Transform* child : shards.transform().children()) {
        GameObject& piece = child->gameObject();
        if (!ShardMaterial.empty())
          if (auto* mr = piece.getComponent<MeshRenderer>()) mr->setMaterial(0, ShardMaterial);
        if (auto* rb = piece.getComponent<Rigidbody>()) rb->setMass(ShardMass);
      }
      if (ShardsLifetime > 0) w.destroy(shards, ShardsLifetime);
    }
  }
  // The sound gets an object of its own because the panel, and any source on it, goes away in the
  // last step.
  if (BreakSound)
    if (GameObject* tmpl = SoundEmitter.get())
      w.destroy(w.instantiate(*tmpl, t.position(), t.rotation()), SoundEmitterLifetime);
  w.destroy(gameObject());
}

void registerBreakGlass(TypeRegistry& r) {
  using BG = BreakGlass;
  r.add<BG>("BreakGlass")
      .field("BrokenGlassGO", &BG::BrokenGlassGO, Need::Required)
      .field("BrokenGlassInstance", &BG::BrokenGlassInstance)
      .field("BreakSound", &BG::BreakSound)
      .field("SoundEmitter", &BG::SoundEmitter)
      .field("SoundEmitterLifetime", &BG::SoundEmitterLifetime)
      .field("ShardsLifetime", &BG::ShardsLifetime)
      .field("ShardMass", &BG::ShardMass)
      .field("ShardMaterial", &BG::ShardMaterial)
      .field("BreakByVelocity", &BG::BreakByVelocity)
      .field("BreakVelocity", &BG::BreakVelocity)
      .field("BreakByImpulse", &BG::BreakByImpulse)
      .field("BreakImpulse", &BG::BreakImpulse)
      .field("BreakByClick", &BG::BreakByClick)
      .field("SlowdownCoefficient", &BG::SlowdownCoefficient)
      .field("BlinkGlass", &BG::BlinkGlass)
      .op("BreakIt", &BG::BreakIt);
}

}  // namespace ft::glass
