// UI: the glass round's start countdown and bot launcher, on the round manager's
// object. The scene stays frozen (time scale 0) from its first frame until the start
// tap; the tap unfreezes it and shows the countdown, and 3.8 s later the jumper and the
// round run and the bots set off one by one, 4 s apart.
//
//   gm.BT_TAP_TO_Start();      // finds this UI on its own object and starts StartGame
//
// Rules: the label shows the whole seconds left of TimeLeft, then "GO!" once it is
// below 0; it is written every frame from the tap on. PlayGame starts the countdown,
// PlayAgain loads build index 0 and ExitGame quits: buttons may use them, no code does.
#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace ft {
class Text;
class TypeRegistry;
}  // namespace ft

namespace ft::glass {

class UI : public Behaviour {
 public:
  Ref<GameObject> Player;  // looked up by the tag "Player" at creation
  Ref<GameObject> CountdownObject;
  Ref<Text> Countdown;
  float TimeLeft = 4;
  bool isStarted = false;
  std::vector<Ref<GameObject>> ALL_AI_BOT;  // scripted bots in launch order
  int TEMP_BOT = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayGame();
  void PlayAgain();
  void ExitGame();

  Routine StartGame();
  Routine Wait_Start_BOT_AI();
};

void registerUI(TypeRegistry& r);

}  // namespace ft::glass
