// BotAI: one bot runner of the red-light crowd. It shows one of its models, walks
// straight toward "TargetEnd" at its own speed while the round runs, and at each stop
// phase stops with its own chance (`intelligence` percent); a bot still walking inside
// "DeathZone" is shot 0 to 2 s later and falls.
//
//   Bot template: tag "Opponent", a kinematic Rigidbody and a collider (so it enters
//   triggers), an AudioSource for the shot, All_New_AI_Model = its models, each with
//   an Animator ("Runner") and an Animation with the runner clips.
//
// Rules: the model is drawn once at start and the bot then holds only that one (the
// round manager's copies leave the models out; only the shown one stays in
// All_New_AI_Model); the stop decision is one draw per stop phase; bots act only
// while the round runs and idle otherwise, so the time-out never kills them. Deviation kept on
// purpose: besides `anim`, the chosen model's own clip player replaces Anim_Obj, so
// the clips pose the model that is shown rather than a hidden one.
#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class Animation;
class Animator;
class AudioSource;
class ParticleSystem;
class Transform;
class TypeRegistry;

class BotAI : public Behaviour {
 public:
  bool isInDeathZone = false;
  bool isDying = false;

 private:
  // What Update reads each frame, beside the two flags above: a stopped or fallen bot's
  // frame reads one cache line of it, a walking bot's two.
  bool isWalking = false;
  bool AIChecked = false;
  bool isStopped = false;
  int animWalking_ = -1;  // the "isWalking" last set; -1 before the first
  float speed = 2;
  const char* clip_ = nullptr;  // the clip last played on Anim_Obj
  Transform* self_ = nullptr;   // its own transform, from Start on
  Ref<Transform> TargetEnd;

 public:
  float intelligence = 30;
  Ref<Animation> Anim_Obj;
  Ref<ParticleSystem> Blood_Particle;
  std::vector<Ref<GameObject>> All_New_AI_Model;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(const Contact& c) override;
  void OnTriggerExit(const Contact& c) override;

  void Cutter_Death();

  float walkSpeed() const { return speed; }
  bool walking() const { return isWalking; }
  bool stopped() const { return isStopped; }
  int shownModel() const { return model_; }

 private:
  GameObject& copyModel(const GameObject& model);
  void Move();
  void Walk();
  void Stop();
  // isDying, and the round told (it keeps the dying for the eye laser).
  void beginDying();
  void setAnimWalking(bool on);
  void playClip(const char* name);
  Routine DeadthAnimation();
  Routine Wait_For_Player_Fall_Down();

  Ref<Animator> anim;
  Ref<AudioSource> shoot;
  Ref<GameObject> deathZone;
  int model_ = -1;

  friend void registerBotAI(TypeRegistry& r);
};

void registerBotAI(TypeRegistry& r);

}  // namespace ft
