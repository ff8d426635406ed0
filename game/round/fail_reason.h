// Fail_Reason: on a round's level-failed dialog, says why the round was lost when the
// dialog opens: the clock ran out (it stands at zero) or the game's own loss (the clock
// stopped with time left). The texts are scene data.
//
//   {"type": "Fail_Reason", "Reason_TXT": {"ref": "failBody", "component": "Text"},
//    "Lost_Text": "The glass gave way.", "Time_Out_Text": "Time ran out."}
//
// Rules: reads the live round manager (RoundManager::live()); without one, or without a
// text, it does nothing. A round with more causes than these two (the red-light run)
// writes its own reason.
#pragma once

#include <string>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class Text;
class TypeRegistry;

class Fail_Reason : public Behaviour {
 public:
  Ref<Text> Reason_TXT;
  std::string Time_Out_Text = "Time ran out.";
  std::string Lost_Text;

  void OnEnable() override;
};

void registerFailReason(TypeRegistry& r);

}  // namespace ft
