/*
 * Chooses between the two sentences each time the dialog is enabled, by the time left on the round
 * manager's clock; without a manager or a label, the text stays as it was.
 */
#include "cookie/cookie_fail_reason.h"

#include "cookie/cookie_game_manager.h"
#include "core/reflect.h"
#include "ui/graphics.h"

namespace ft {

void Cookie_Fail_Reason::OnEnable() {
  Cookie_Game_Manager* gm = Cookie_Game_Manager::instance.get();
  if (!gm || !Reason_TXT) return;
  Reason_TXT->text = gm->timeLeft() <= 0 ? Time_Out_Text : Broken_Text;
}

void registerCookieFailReason(TypeRegistry& r) {
  using F = Cookie_Fail_Reason;
  r.add<F>("Cookie_Fail_Reason")
      .field("Reason_TXT", &F::Reason_TXT, Need::Required)
      .field("Time_Out_Text", &F::Time_Out_Text)
      .field("Broken_Text", &F::Broken_Text);
}

}  // namespace ft
