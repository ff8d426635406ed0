/*
 * Runs the meter contest as a loop of fixed ticks, started once and idle while no round runs. Taps
 * arrive between ticks, raise the meter at once and leave a flag that the next tick consumes. Each
 * tick moves the target, lowers the meter, then compares the two to choose the bar's sprite and
 * the rope's direction.
 */
#include "tugwar/tap_slider_logic.h"

#include "core/random.h"
#include "core/reflect.h"
#include "core/transform.h"
#include "core/world.h"
#include "shell/progress_keys.h"
#include "tugwar/tugwar_game_manager.h"
#include "ui/graphics.h"
#include "ui/slider.h"

namespace ft {

namespace {

// The first level (counted from 0) whose target speed is drawn at every turn.
constexpr int kFastLevel = 3;

bool roundRunning() {
  const TugWar_GameManager* gm = TugWar_GameManager::instance.get();
  return gm && gm->IS_GAME_RUNNING;
}

}  // namespace

// The upper bound is exclusive: a stored level of 2 gives speed 1, while 3 or more draws 1, 2 or
// 3. The meter's fall depends on this speed too, so a faster target also means a heavier meter.
void Tap_Slider_Logic::Set_Target_SliderMoveSpeed() {
  Temp_MoveSpeed = Prefs::getInt(keys::TOW_LEVEL_NUMBER) >= kFastLevel ? Random::range(1, 4) : 1;
}

void Tap_Slider_Logic::drawTurningPoints() {
  Max_UP = Random::range(50, 99);
  Max_Down = Random::range(3, 50);
}

// Both draws replace whatever turning points and speed the scene data set; target_UP is kept, and
// its default sends the target down first.
void Tap_Slider_Logic::Start() {
  drawTurningPoints();
  Set_Target_SliderMoveSpeed();
  startRoutine(Wait_For_Target_Changes());
}

Routine Tap_Slider_Logic::Wait_For_Target_Changes() {
  for (;;) {
    co_await wait(kTickSeconds);
    if (roundRunning()) tick();
  }
}

void Tap_Slider_Logic::tick() {
  const float speed = static_cast<float>(Temp_MoveSpeed);
  if (Green_Target) {
    Green_Target->setValue(Green_Target->value() + (target_UP ? speed : -speed));
    // Both turns are tested: the new lower point (at most 49) always lies below a
    // target that reached the upper one (at least 50), so only one can fire.
    if (Green_Target->value() >= static_cast<float>(Max_UP)) {
      target_UP = false;
      drawTurningPoints();
      Set_Target_SliderMoveSpeed();
    }
    if (Green_Target->value() <= static_cast<float>(Max_Down)) {
      target_UP = true;
      drawTurningPoints();
      Set_Target_SliderMoveSpeed();
    }
  }
  if (Tap_To_Move) {
    // One flag cancels one fall, however many taps came since the last tick. At speed 1 a tick
    // without a tap costs 2, so with ten ticks a second about three spread taps hold the meter: 3
    // * 5 gained against 7 * 2 lost.
    if (IS_TAP)
      IS_TAP = false;
    else
      Tap_To_Move->setValue(Tap_To_Move->value() - static_cast<float>(Temp_MoveSpeed + 1));
  }
  const float meter = Tap_To_Move ? Tap_To_Move->value() : 0;
  const float target = Green_Target ? Green_Target->value() : 0;
  // Both bounds are exclusive: with the target at 50, a meter of 43 or 57 is already red.
  const bool inZone = meter > target - kZoneHalfWidth && meter < target + kZoneHalfWidth;
  if (Slider_Img) Slider_Img->sprite = inZone ? Green_Bar : Red_Bar;
  if (GameObject* rope = Rope_Object.get()) {
    Transform& t = rope->transform();
    // The rope never rests during a round: every tick shifts it 5 one way or the other.
    t.setLocalPosition({0, 0, t.localPosition().z + (inZone ? -kRopeStep : kRopeStep)});
  }
}

void Tap_Slider_Logic::BT_TAP_TAP_Slider() {
  // A tap before the start must not leave the flag set, or it would cancel the first tick's fall.
  if (!roundRunning()) return;
  IS_TAP = true;
  if (Tap_To_Move) Tap_To_Move->setValue(Tap_To_Move->value() + kTapStep);
}

void registerTapSliderLogic(TypeRegistry& r) {
  using T = Tap_Slider_Logic;
  constexpr Need kReq = Need::Required;
  r.add<T>("Tap_Slider_Logic")
      .field("Tap_To_Move", &T::Tap_To_Move, kReq)
      .field("Green_Target", &T::Green_Target, kReq)
      .field("target_UP", &T::target_UP)
      .field("Max_UP", &T::Max_UP)
      .field("Max_Down", &T::Max_Down)
      .field("Temp_MoveSpeed", &T::Temp_MoveSpeed)
      .field("Slider_Img", &T::Slider_Img, kReq)
      .field("Red_Bar", &T::Red_Bar)
      .field("Green_Bar", &T::Green_Bar)
      .field("Rope_Object", &T::Rope_Object)
      .op("BT_TAP_TAP_Slider", &T::BT_TAP_TAP_Slider);
}

}  // namespace ft
