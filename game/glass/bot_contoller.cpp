/*
 * Trigger contacts drive the bot. Entering a "TriggerZone" grounds it and then, by the type of the
 * Platform found there, either starts a timed pause or turns the bot into a falling body. The
 * agent's enabled and stopped flags carry that outcome to the pause routine, which resumes walking
 * only when both still allow it. Update turns the agent's velocity and the zone count into
 * animator flags until IS_Dance, set a while after the finish trigger, replaces all that with
 * idling.
 */
#include "glass/bot_contoller.h"

#include "anim/animator.h"
#include "core/world.h"
#include "glass/platform.h"
#include "physics/colliders.h"
#include "physics/nav_mesh_agent.h"
#include "physics/rigidbody.h"

namespace ft::glass {

namespace {

constexpr float kFallMass = 100;
constexpr float kFallCollider = 0.05f;
constexpr double kSettle = 0.3;

}  // namespace

void BotContoller::Awake() {
  BotAnimator = gameObject().getComponent<Animator>();
  BotBody = gameObject().getComponent<Rigidbody>();
  auto* agent = gameObject().getComponent<NavMeshAgent>();
  if (agent && Target1) agent->setDestination(Target1->position());
  IS_Dance = false;
}

// Awake has already given the agent its destination; stopping it here holds the bot in place until
// a pause in WaitingForBots ends and clears isStopped.
void BotContoller::Start() {
  myNavigationAgent = gameObject().getComponent<NavMeshAgent>();
  if (NavMeshAgent* a = myNavigationAgent.get()) a->isStopped = true;
}

void BotContoller::setBool(const char* name, bool v) {
  if (Animator* a = BotAnimator.get()) a->setBool(name, v);
}

void BotContoller::grounded(bool on) {
  IsGrounded = on;
  setBool("inAir", !on);
  setBool("IsGrounded", on);
}

void BotContoller::Update() {
  NavMeshAgent* agent = myNavigationAgent.get();
  if (IS_Dance) {
    if (agent) agent->setEnabled(false);
    setBool("Idle2", true);
    return;
  }
  // Leaving a zone clears the grounded flag even when another zone still holds the bot. With two
  // zones entered, one exit leaves zones_ at 1, and this line grounds it again on the next frame.
  if (zones_ > 0) grounded(true);
  const Vec3 v = agent ? agent->velocity() : Vec3{};
  if (v.x > 0 || v.z > 0) {
    if (IsGrounded) setBool("isRunning", true);
  } else {
    setBool("isRunning", false);
  }
  if (v.y > 0 && IsGrounded)
    if (Animator* a = BotAnimator.get()) a->setTrigger("isJumping");
}

void BotContoller::OnTriggerEnter(const Contact& c) {
  if (!c.other) return;
  if (c.other->compareTag("TriggerZone")) {
    ++zones_;
    grounded(true);
    Platform* p = c.other->getComponentInParent<Platform>();
    if (p && p->type != PlatformType::Fragile) {
      startRoutine(WaitingForBots());
    } else if (p) {
      // Turning the agent off also cancels a pause still pending from an earlier panel: the last
      // check in WaitingForBots needs an enabled agent.
      if (NavMeshAgent* a = myNavigationAgent.get()) a->setEnabled(false);
      if (Rigidbody* rb = BotBody.get()) rb->setMass(kFallMass);
      if (auto* box = gameObject().getComponent<BoxCollider>())
        box->setSize({kFallCollider, kFallCollider, kFallCollider});
    }
  }
  if (c.other->compareTag("DeathTrigger")) world().destroy(gameObject());
  if (c.other->compareTag("FinishTrigger")) {
    log("Bot finish");
    startRoutine(Wait_For_Stop());
  }
}

void BotContoller::OnTriggerExit(const Contact& c) {
  if (!c.other || !c.other->compareTag("TriggerZone")) return;
  // Stopping at zero keeps an unmatched exit from making the count negative, which would leave a
  // later entry uncounted in Update.
  if (zones_ > 0) --zones_;
  grounded(false);
}

Routine BotContoller::WaitingForBots() {
  co_await wait(kSettle);
  NavMeshAgent* agent = myNavigationAgent.get();
  if (agent && agent->isActiveAndEnabled()) {
    agent->isStopped = true;
    setBool("Idle2", true);
  }
  // Together with the settling wait, the bot resumes 2.3 to 4.3 s after it entered the zone. The
  // agent is fetched again afterwards because its state may have changed meanwhile.
  co_await wait(Random::range(2.0f, 4.0f));
  log("kontrol1");
  agent = myNavigationAgent.get();
  if (agent && agent->enabled() && agent->isStopped) {
    log("kontrol2");
    agent->isStopped = false;
    if (Target1) agent->setDestination(Target1->position());
    setBool("Idle2", false);
  }
}

Routine BotContoller::Wait_For_Stop() {
  co_await wait(Random::range(2.0f, 5.0f));
  setBool("Idle2", true);
  // From the next frame Update disables the agent and returns before its motion code, so the idle
  // flag is no longer competing with running or jumping.
  IS_Dance = true;
}

void registerBotContoller(TypeRegistry& r) {
  using BC = BotContoller;
  r.add<BC>("BotContoller")
      .field("Target1", &BC::Target1, Need::Required)
      .field("BotAnimator", &BC::BotAnimator)
      .field("BotBody", &BC::BotBody)
      .field("IsGrounded", &BC::IsGrounded)
      .field("myNavigationAgent", &BC::myNavigationAgent)
      .field("IS_Dance", &BC::IS_Dance);
}

}  // namespace ft::glass
