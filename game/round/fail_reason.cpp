/*
 * Picks one of two texts from the round clock each time the object is enabled, so the clock must
 * already have stopped when the dialog opens.
 */
#include "round/fail_reason.h"

#include "core/reflect.h"
#include "round/round_manager.h"
#include "ui/graphics.h"

namespace ft {

void Fail_Reason::OnEnable() {
  RoundManager* m = RoundManager::live();
  if (!m || !Reason_TXT) return;
  Reason_TXT->text = m->timeLeft() <= 0 ? Time_Out_Text : Lost_Text;
}

void registerFailReason(TypeRegistry& r) {
  using F = Fail_Reason;
  r.add<F>("Fail_Reason")
      .field("Reason_TXT", &F::Reason_TXT, Need::Required)
      .field("Time_Out_Text", &F::Time_Out_Text)
      .field("Lost_Text", &F::Lost_Text);
}

}  // namespace ft
