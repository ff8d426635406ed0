/*
 * Copies the remaining share of the walk phase into an image each frame, as both fill and colour.
 * Outside a running round the share is 0, which leaves the bar empty.
 */
#include "redlight/song_bar.h"

#include "core/reflect.h"
#include "redlight/game_manager.h"
#include "ui/graphics.h"

namespace ft {

void Song_Bar::Update() {
  Image* bar = Bar.get();
  if (!bar) return;
  const GameManager* gm = GameManager::instance.get();
  const float left = gm && gm->IS_GAME_RUNNING ? gm->walkPhaseLeft() : 0;
  bar->setFillAmount(left);
  // The last stretch turns to the warning colour.
  const float k = clamp01((1 - left) * 1.4f - 0.4f);
  // k stays 0 until about 0.71 of the phase is left, is 0.3 at half, and reaches 1 at the end.
  bar->color = {Full_Color.r + (Empty_Color.r - Full_Color.r) * k,
                Full_Color.g + (Empty_Color.g - Full_Color.g) * k,
                Full_Color.b + (Empty_Color.b - Full_Color.b) * k,
                Full_Color.a + (Empty_Color.a - Full_Color.a) * k};
}

void registerSongBar(TypeRegistry& r) {
  r.add<Song_Bar>("Song_Bar")
      .field("Bar", &Song_Bar::Bar, Need::Required)
      .field("Full_Color", &Song_Bar::Full_Color)
      .field("Empty_Color", &Song_Bar::Empty_Color);
}

}  // namespace ft
