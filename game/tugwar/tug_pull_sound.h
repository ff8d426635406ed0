// Tug_Pull_Sound: the rope creaks under the strain each time the bar turns green, that
// is when the player's team takes the upper hand and the rope starts to move its way. It
// only watches the bar's sprite while the round runs and changes nothing the round reads.
//
//   {"type": "Tug_Pull_Sound", "Bar": {"ref": "meterFill", "component": "Image"},
//    "Green_Bar": "bar_green", "Creak": {"ref": "sndCreak"}}
#pragma once

#include <string>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class AudioSource;
class Image;
class TypeRegistry;

class Tug_Pull_Sound : public Behaviour {
 public:
  Ref<Image> Bar;
  std::string Green_Bar;
  Ref<AudioSource> Creak;

  void Update() override;

 private:
  bool wasGreen_ = false;
};

void registerTugPullSound(TypeRegistry& r);

}  // namespace ft
