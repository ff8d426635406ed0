// UiSystem: pointer and scripted input for the widgets, and the draw lists the
// renderer reads. Added by installUi(world) (ui.h).
//
//   for (const UiCanvasDraw& c : world.system<UiSystem>()->drawList())
//     for (const UiDrawItem& it : c.items) draw(it);       // back to front
//
// Input rules (events in queue order):
// - PointerDown: the topmost widget under the pointer takes it: canvases by sortOrder
//   (then creation order), inside a canvas the later object in the tree (depth first,
//   parents before children). Hit targets are images/raw images with raycastTarget and
//   interactive buttons, sliders and joysticks. From the hit object the press goes to
//   the nearest Button, Slider or Joystick on it or above it: an interactable button
//   is pressed, a slider or joystick grabs the pointer. Either way the event is
//   consumed, so colliders behind are not tapped. A press over no hit target is left
//   for others (the physics pick).
// - PointerMove: a grabbed stick or slider follows (consumed); hover tints buttons.
// - PointerUp: a grabbed stick is released, a grabbed slider let go (consumed).
// - PressWidget{target}: presses the interactable button on the active object of that
//   name; an inactive, non-interactable or missing one logs one line. Consumed.
// - JoystickHold{target or "Joystick", axes}: holds that stick at those axes until
//   JoystickRelease{target}; a missing or disabled stick logs one line. Consumed.
// - Key events are not handled here: the app maps Space/Enter to pressDefaultButton()
//   and WASD/arrows to JoystickHold.
// Modal canvases (Canvas::modal; the platform's full-screen ad): while one shows,
// captureInput takes the device's events before the world applies them, so neither
// widgets and colliders behind it nor Input:: queries see them:
// - PointerDown and PointerMove go to the widgets of the topmost modal canvas and the
//   canvases above it, as above, and are consumed whether they hit or not.
// - KeyDown is consumed; Back, Space and Enter press the modal canvas's default button
//   (when it has an interactable one). pressDefaultButton() presses nothing meanwhile.
// - JoystickHold is consumed: the keys and sticks that steer do not reach the game
//   behind it; a stick held when the modal canvas comes is let go.
// - Releases (PointerUp, KeyUp, JoystickRelease), widget presses and object taps by
//   name pass, so nothing stays held.
// One pointer only: the events carry no pointer id, so a held stick and a tap elsewhere
// at the same moment cannot be told apart.
// It runs before the physics system (SystemOrder::Ui), so presses it consumes do not
// reach the collider pick.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ref.h"
#include "core/world.h"
#include "ui/button.h"
#include "ui/graphics.h"
#include "ui/joystick.h"
#include "ui/rect.h"
#include "ui/slider.h"
#include "ui/text_mesh.h"

namespace ft {

struct UiDrawItem {
  enum class Kind { Image, RawImage, Text };
  Kind kind = Kind::Image;
  ScreenRect rect;       // screen pixels
  Color color;           // the widget's colour times its button's tint
  std::string name;      // sprite (Image) or texture (RawImage) name
  float fillAmount = 1;  // Image
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadiusPx = -1;  // Image: screen pixels; negative: the renderer's own
  UvRect uvRect;              // RawImage
  std::string text;           // Text
  float fontSizePx = 0;       // Text: screen pixels
  TextAlign alignment = TextAlign::Left;
  bool bold = false;
  const Component* source = nullptr;
};

struct UiCanvasDraw {
  const Canvas* canvas = nullptr;
  int sortOrder = 0;
  float scale = 1;                // screen pixels per reference pixel
  std::vector<UiDrawItem> items;  // back to front
};

// What a pointer press at a point would reach.
struct UiHit {
  GameObject* object = nullptr;  // the topmost hit target, null when none
  Component* handler = nullptr;  // the Button, Slider or Joystick it goes to, if any
};

class UiSystem : public System {
 public:
  SystemOrder order() const override { return SystemOrder::Ui; }
  explicit UiSystem(World& w) : world_(w) {}

  void captureInput(std::vector<InputEvent>& events) override;
  void input(std::vector<InputEvent>& events) override;
  void endFrame() override;
  void sceneUnloading() override;

  // Canvases in drawing order (sortOrder ascending, creation order among equals).
  std::vector<UiCanvasDraw> drawList() const;
  // Text meshes to draw in the world: enabled, on active objects, in creation order.
  std::vector<TextMesh*> textMeshes() const;
  UiHit hitTest(Vec2 screenPx) const;
  // The topmost shown modal canvas, or null.
  const Canvas* modalCanvas() const;

  // Text widths, for layouts that hug their text (the platform's notice). The renderer
  // plugs its font in; without it widths are estimated from the character count.
  using TextMeasure = std::function<float(std::string_view text, float sizePx, bool bold)>;
  void setTextMeasure(TextMeasure m) { measure_ = std::move(m); }
  float textWidth(std::string_view text, float sizePx, bool bold) const;

  // The topmost visible interactable button marked defaultButton, or null.
  Button* defaultButton() const;
  // Presses it; false when there is none.
  bool pressDefaultButton();
  // PressWidget: presses the named button if it is active and interactable.
  bool pressButton(std::string_view name);
  Joystick* joystick(std::string_view name) const;

  // Widgets that need finding register here (from their Awake; installUi adds the
  // ones that existed before the system).
  void track(Canvas& c) { canvases_.emplace_back(&c); }
  void track(Joystick& j) { joysticks_.emplace_back(&j); }
  void track(TextMesh& t) { textMeshes_.emplace_back(&t); }
  // A tracked widget is going (from its OnDestroy): the lists drop it at the next prune.
  // A crowd carries thousands of labels, so the lists are walked only after a loss.
  void untrack() { pruneDue_ = true; }

 private:
  struct HitTarget {
    GameObject* object;
    ScreenRect rect;
    const Canvas* canvas;
  };
  template <class F>
  void forEachVisible(F&& f) const;
  std::vector<const Canvas*> orderedCanvases() const;
  std::vector<HitTarget> hitTargets() const;
  // Only canvases drawn from `floor` on (the modal one and those above it) when set.
  UiHit hitTestFrom(Vec2 p, const Canvas* floor) const;
  Button* modalDefaultButton(const Canvas& modal) const;
  void pointerDown(InputEvent& e, const Canvas* floor = nullptr);
  void pointerMove(InputEvent& e, const Canvas* floor = nullptr);
  void pointerUp(InputEvent& e);
  void joystickEvent(InputEvent& e);
  void dragSlider(Slider& s, Vec2 pos);
  void prune();

  World& world_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Joystick>> joysticks_;
  std::vector<Ref<TextMesh>> textMeshes_;
  Ref<Joystick> grabbedStick_;
  Ref<Slider> grabbedSlider_;
  Ref<Button> heldButton_;
  Ref<Button> hoveredButton_;
  bool pointerGrabbed_ = false;  // the pointer went down on a widget and is still down
  bool pruneDue_ = false;        // a tracked widget was destroyed since the last prune
  bool modalShown_ = false;      // a modal canvas showed at the last captureInput
  TextMeasure measure_;
};

}  // namespace ft
