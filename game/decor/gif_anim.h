// GIF_Anim: a flip-book on the raw image of its object. Every 0.25 s of game time it
// shows the next texture of All_Anim_img; after the last one it spends one more tick
// wrapping round, so the last frame stays up twice as long and N frames cycle every
// (N + 1) x 0.25 s.
//
//   {"type": "RawImage", "raycastTarget": false},
//   {"type": "GIF_Anim", "All_Anim_img": ["hint_tap_0", "hint_tap_1", "hint_tap_2"]}
//
// Rules: every activation (of the object or the component) starts again from frame 0;
// the first frame appears 0.25 s later, until then the image keeps its texture. The
// loop waits in game time, so it stands still at time scale 0. An empty list never
// touches the image.
#pragma once

#include <string>
#include <vector>

#include "core/component.h"

namespace ft {

class TypeRegistry;

class GIF_Anim : public Behaviour {
 public:
  std::vector<std::string> All_Anim_img;  // texture names, in display order
  int temp_id = 0;                        // index of the next frame to show

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Wait_For_Anim();
};

void registerGifAnim(TypeRegistry& r);

}  // namespace ft
