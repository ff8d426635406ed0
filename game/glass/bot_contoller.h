// BotContoller: a navigation bot of the bridge. It walks to Target1 with its
// navigation agent, stops for 2 to 4 s on every sturdy panel it reaches, and drops
// through a fragile one (agent off, mass 100, a tiny collider). Nothing else refers to
// it and it does not consult the round manager.
//
//   bot: NavMeshAgent, Rigidbody, BoxCollider, Animator, BotContoller with Target1.
//   Each "TriggerZone" it enters needs a Platform on that volume or above it.
//
// Rules: after a pause it logs "kontrol1", and when its agent is still on and
// stopped "kontrol2" before walking on; 2 to 5 s after the finish it idles for good.
// The running flag reads the agent's velocity: only +x or +z counts as running.
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {
class Animator;
class NavMeshAgent;
class Rigidbody;
class Transform;
class TypeRegistry;
}  // namespace ft

namespace ft::glass {

class BotContoller : public Behaviour {
 public:
  Ref<Transform> Target1;
  Ref<Animator> BotAnimator;
  Ref<Rigidbody> BotBody;
  bool IsGrounded = true;
  Ref<NavMeshAgent> myNavigationAgent;
  bool IS_Dance = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& c) override;
  void OnTriggerExit(const Contact& c) override;

  Routine WaitingForBots();
  Routine Wait_For_Stop();

 private:
  void grounded(bool on);
  void setBool(const char* name, bool v);
  int zones_ = 0;  // panel volumes it is inside: staying in one keeps it grounded
};

void registerBotContoller(TypeRegistry& r);

}  // namespace ft::glass
