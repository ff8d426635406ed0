// Tap_Slider_Logic: the tug-of-war meter. Every tap on the tap button raises the
// meter `Tap_To_Move` by 5; ten times a second the target `Green_Target` wanders one
// step toward its turning point, the meter sinks unless a tap came since the last
// tick, and the bar shows green (rope toward -z) while the meter lies within 7 of the
// target, red (rope toward +z) otherwise. Nothing moves unless the round runs.
//
//   tap button: "calls": ["Tap_Slider_Logic.BT_TAP_TAP_Slider"]
//
// The rope's local x and y are held at 0 on every running tick; its z carries the
// teams (they hang on it), so the player's team stands on the -z side.
#pragma once

#include <string>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class GameObject;
class Image;
class Slider;
class TypeRegistry;

class Tap_Slider_Logic : public Behaviour {
 public:
  static constexpr float kTapStep = 5;
  static constexpr float kZoneHalfWidth = 7;
  static constexpr float kRopeStep = 5;
  static constexpr float kTickSeconds = 0.1f;

  Ref<Slider> Tap_To_Move;
  Ref<Slider> Green_Target;
  bool target_UP = false;
  int Max_UP = 0;
  int Max_Down = 0;
  int Temp_MoveSpeed = 0;
  Ref<Image> Slider_Img;
  std::string Red_Bar;
  std::string Green_Bar;
  Ref<GameObject> Rope_Object;  // optional

  void Start() override;
  // The tap button: counted only while the round runs.
  void BT_TAP_TAP_Slider();

  // Whether a tap has come since the last tick (it cancels that tick's fall).
  bool tapPending() const { return IS_TAP; }

 private:
  void Set_Target_SliderMoveSpeed();
  void drawTurningPoints();
  Routine Wait_For_Target_Changes();
  void tick();

  bool IS_TAP = false;
};

void registerTapSliderLogic(TypeRegistry& r);

}  // namespace ft
