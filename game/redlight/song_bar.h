// Song_Bar: the doll's song made visible. An on-screen bar that runs down with the walk
// phase (full when the doll starts singing, empty as she turns), changing colour from
// the full to the empty colour, so the coming red light shows with the sound off too.
//
//   {"type": "Song_Bar", "Bar": {"ref": "songBarFill", "component": "Image"},
//    "Full_Color": "#37d05aff", "Empty_Color": "#ff4030ff"}
//
// Rules: reads GameManager::instance->walkPhaseLeft() each frame; empty on red, before
// the start and without a round manager.
#pragma once

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {

class Image;
class TypeRegistry;

class Song_Bar : public Behaviour {
 public:
  Ref<Image> Bar;
  Color Full_Color{0.2f, 0.82f, 0.35f, 1};
  Color Empty_Color{1, 0.25f, 0.18f, 1};

  void Update() override;
};

void registerSongBar(TypeRegistry& r);

}  // namespace ft
