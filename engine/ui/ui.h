// The UI module: screen-space widgets laid out against a reference resolution, their
// pointer and scripted input, and 3D text. The renderer draws what UiSystem lists.
//
//   registerUiTypes(TypeRegistry::global());   // schemas for scenes and bindings
//   installUi(world);                           // runs before physics, whenever added
//   GameObject& hud = world.createObject("HUD");
//   hud.addComponent<Canvas>();
//   GameObject& play = world.createObject("Play", &hud.transform());
//   play.addComponent<UIRect>()->size = {300, 90};
//   play.addComponent<Image>()->color = Color::green();
//   auto* b = play.addComponent<Button>();
//   b->targets = {&hud};  b->calls = {"SetActive(false)"};
//   world.queueInput({.kind = InputEvent::Kind::PointerDown, .pos = {640, 360}});
//   world.step(1.0f / 60);                      // pressed: the HUD is gone
//
// What is where: rect.h (Canvas, UIRect, the layout rule), graphics.h (Text, Image,
// RawImage), button.h, slider.h, joystick.h, actions.h (the bound-call format),
// text_mesh.h (3D text), ui_system.h (input rules, draw lists, hit tests).
// Rules: canvases draw and take presses by sortOrder; the UI system runs before physics
// (SystemOrder::Ui), so a press a widget takes never reaches a collider; a modal canvas
// takes the device's input before anything else sees it (ui_system.h).
// Limits: one pointer; no keyboard focus or navigation; no text input; widget
// transforms use only their scale.
#pragma once

#include "ui/actions.h"
#include "ui/button.h"
#include "ui/graphics.h"
#include "ui/joystick.h"
#include "ui/rect.h"
#include "ui/slider.h"
#include "ui/text_mesh.h"
#include "ui/ui_system.h"

namespace ft {

class TypeRegistry;
class World;

// Schemas of Canvas, UIRect, Text, Image, RawImage, Slider, Button, Joystick, TextMesh.
// Enum fields are strings in scene data; an unknown name logs a line and keeps the
// previous value.
void registerUiTypes(TypeRegistry& r);

// Adds the UiSystem (once) and tracks the widgets created before it.
UiSystem& installUi(World& w);

}  // namespace ft
