// Cookie_Fail_Reason: on the level-failed dialog of the cookie round, says why the round
// was lost when the dialog opens: the clock ran out (it stands at zero) or the shape was
// broken (the clock stopped with time left).
#pragma once

#include <string>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class Text;
class TypeRegistry;

class Cookie_Fail_Reason : public Behaviour {
 public:
  Ref<Text> Reason_TXT;
  std::string Time_Out_Text = "The time ran out.";
  std::string Broken_Text = "The shape broke.";

  void OnEnable() override;
};

void registerCookieFailReason(TypeRegistry& r);

}  // namespace ft
