/*
 * Redirects a bot that enters the volume: a draw decides which spot is tried first, the chosen one
 * is written to the bot's AI_Walking_Jump, whose Update then glides there, and the bot's rigidbody
 * gets the push.
 */
#include "glass/ai_jump_trigger.h"

#include "core/world.h"
#include "glass/ai_walking_jump.h"
#include "physics/rigidbody.h"

namespace ft::glass {

namespace {

constexpr float kPush = 150;

}  // namespace

void AI_Jump_Trigger::OnTriggerEnter(const Contact& c) {
  GameObject* bot = c.other;
  if (!bot || !bot->compareTag("Bot")) return;
  const bool second = Random::range(0, 2) == 1;
  GameObject* preferred = (second ? Target2 : Target1).get();
  GameObject* other = (second ? Target1 : Target2).get();
  GameObject* spot = preferred ? preferred : other;
  // With neither spot available the bot keeps its previous target, but the push below still
  // happens.
  if (auto* ai = bot->getComponent<AI_Walking_Jump>(); ai && spot) ai->Target1 = &spot->transform();
  if (auto* rb = bot->getComponent<Rigidbody>())
    rb->addForce(transform().up() * (kPush * Time::fixedDeltaTime()), ForceMode::Impulse);
}

void registerAIJumpTrigger(TypeRegistry& r) {
  r.add<AI_Jump_Trigger>("AI_Jump_Trigger")
      .field("Target1", &AI_Jump_Trigger::Target1)
      .field("Target2", &AI_Jump_Trigger::Target2);
}

}  // namespace ft::glass
