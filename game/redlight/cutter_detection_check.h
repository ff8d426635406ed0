// Cutter_Detection_Check: the cutter blade's trigger. Whatever it touches dies, in walk
// and stop phases alike: the runner tagged "Player" through PlayerMovement::Cutter_Death,
// a bot tagged "Opponent" through BotAI::Cutter_Death. The blade's motion is scene data.
#pragma once

#include "core/component.h"

namespace ft {

class TypeRegistry;

class Cutter_Detection_Check : public Behaviour {
 public:
  void OnTriggerEnter(const Contact& c) override;
};

void registerCutterDetectionCheck(TypeRegistry& r);

}  // namespace ft
