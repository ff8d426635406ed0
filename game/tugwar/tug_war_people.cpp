/*
 * Drives one team member through standing, being dragged or frozen, falling and landing. Update
 * polls the round manager's flags, while the two contact callbacks handle the gap and the bottom.
 * IS_Run ties them together: it is set at Start and cleared by the first fall or freeze, after
 * which the member is no longer dragged and cannot report a fall.
 */
#include "tugwar/tug_war_people.h"

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "core/game_object.h"
#include "core/random.h"
#include "core/reflect.h"
#include "core/transform.h"
#include "core/world.h"
#include "fx/particle_system.h"
#include "physics/colliders.h"
#include "physics/physics_system.h"
#include "physics/rigidbody.h"
#include "tugwar/tugwar_game_manager.h"

namespace ft {

namespace {

constexpr char kFall1[] = "Armature|fall_bridge_1";
constexpr char kFall2[] = "Armature|fall_bridge_2";
constexpr char kLand1[] = "Armature|puddle_fall";
constexpr char kLand2[] = "Armature|push_fall";
// The shrunken collider of a falling member: it slips past the platform edges.
constexpr Vec3 kFallingBox{0.005f, 0.02f, 0.005f};

}  // namespace

Animation* TugWarPeople::clips() const {
  return gameObject().getComponentInChildren<Animation>(true);
}

void TugWarPeople::setClipsOn(bool on) {
  if (Animation* a = clips()) a->setEnabled(on);
}

void TugWarPeople::Start() {
  IS_Run = true;
  startRoutine(Delay_Stop_Anim());
}

Routine TugWarPeople::Delay_Stop_Anim() {
  // The clips pose the member first; then it holds that pose until the round starts.
  co_await wait(kPoseSeconds);
  // If the round starts during this wait, the clips go off here but the next Update switches them
  // on again.
  setClipsOn(false);
}

void TugWarPeople::Update() {
  if (auto* rb = gameObject().getComponent<Rigidbody>())
    rb->addForce(Physics::gravity() * kExtraGravity, ForceMode::Acceleration);
  const TugWar_GameManager* gm = TugWar_GameManager::instance.get();
  if (!gm) return;
  if (gm->IS_GAME_RUNNING) setClipsOn(true);
  const GameObject& me = gameObject();
  auto drag = [&] {
    Transform& t = transform();
    // The step is turned by the local rotation, so each team walks the way it faces. At 60 frames
    // a second it is about 1.7 units of the parent's space.
    t.setLocalPosition(t.localPosition() +
                       t.localRotation() * Vec3::forward() * (kDragSpeed * Time::deltaTime()));
  };
  auto freeze = [&] {
    // Clearing the flag makes the freeze happen once and keeps a frozen winner that touches the
    // trigger from counting as fallen.
    IS_Run = false;
    setClipsOn(false);
  };
  // Members that have already fallen are skipped here, so the drag moves only those still
  // standing.
  if (gm->IS_WIN && IS_Run) {
    if (me.compareTag("Bot"))
      drag();
    else if (me.compareTag("Player"))
      freeze();
  }
  if (gm->IS_LOOSE && IS_Run) {
    if (me.compareTag("Player"))
      drag();
    else if (me.compareTag("Bot"))
      freeze();
  }
}

void TugWarPeople::OnTriggerEnter(const Contact& c) {
  // The IS_Run test lets a member cry and report its fall once, even if it enters the trigger
  // again.
  if (!IS_Run || !c.other || !c.other->compareTag("DeathTrigger")) return;
  IS_Run = false;
  GameObject& me = gameObject();
  if (auto* cry = me.getComponent<AudioSource>()) cry->play();
  if (auto* box = me.getComponent<BoxCollider>()) box->setSize(kFallingBox);
  if (Animation* a = clips()) a->play(Random::range(0, 2) == 0 ? kFall1 : kFall2);
  // Every member that falls reports to the manager, so GameOver or LVL_Complete can be called
  // several times in one round.
  TugWar_GameManager* gm = TugWar_GameManager::instance.get();
  if (!gm) return;
  if (me.compareTag("Player"))
    gm->GameOver();
  else if (me.compareTag("Bot"))
    gm->LVL_Complete();
}

void TugWarPeople::OnCollisionEnter(const Contact& c) {
  if (!c.other || !c.other->compareTag("DestroyCollide")) return;
  GameObject& me = gameObject();
  // The draw yields 0 or 1, so either landing clip can follow either fall clip.
  if (Animation* a = clips()) a->play(Random::range(0, 2) == 0 ? kLand1 : kLand2);
  if (auto* rb = me.getComponent<Rigidbody>()) rb->setKinematic(true);
  if (auto* box = me.getComponent<BoxCollider>()) box->setEnabled(false);
  if (auto* fx = me.getComponentInChildren<ParticleSystem>(true)) fx->play();
}

void registerTugWarPeople(TypeRegistry& r) {
  r.add<TugWarPeople>("TugWarPeople");
}

}  // namespace ft
