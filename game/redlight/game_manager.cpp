#include "redlight/game_manager.h"

#include "audio/audio_source.h"
#include "ui/graphics.h"
#include "ui/text_mesh.h"

namespace ft {

void GameManager::writeClock(const std::string& text) {
  if (timeText) timeText->text = text;
  if (Timer_TXT) Timer_TXT->text = text;
}

void GameManager::onDisplayTime() {
  if (IS_GAME_RUNNING) HeadTime(timeValue);
}

void GameManager::HeadTime(float /*secs*/) {
  if (timeValue <= 0) {
    headTimeFinish = true;
    RotHead(180);
    GameOver();  // ends the round at once, so this runs on one frame only
    return;
  }
  headAndLaserStep();
}

void GameManager::onRoundEnd(bool won) {
  if (won)
    Total_Player = 128;
  else
    stopLightCycle();
  if (dollSing && dollSing->isPlaying()) dollSing->stop();
}

// STUB: the head turn, the indicators, the laser and the light cycle come with the doll
// round; until then these do nothing.
void GameManager::RotHead(float /*deg*/) {}
void GameManager::headAndLaserStep() {}
void GameManager::stopLightCycle() {}

}  // namespace ft
