// TextMesh: a text label placed in the 3D scene (in-world clocks and signs), drawn by
// the renderer at its object's transform, facing along the object's forward axis.
//
//   auto* t = sign.addComponent<TextMesh>();  t->text = "01:15";  t->characterSize = 0.5f;
//
// Rules: characterSize is the height of one line in world units (before the
// transform's scale); `anchor` says which point of the text block sits at the object's
// position, or at `center` in the object's own space (a number on a figure's back rides
// on its torso without an object of its own); `alignment` aligns the lines of a
// multi-line text. Only text meshes on active objects, enabled, are listed for drawing
// (UiSystem::textMeshes).
#pragma once

#include <string>
#include <string_view>

#include "core/component.h"
#include "core/math.h"
#include "ui/graphics.h"

namespace ft {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// Scene-data names: "UpperLeft" ... "LowerRight".
const char* textAnchorName(TextAnchor a);
bool parseTextAnchor(std::string_view s, TextAnchor& out);

class TextMesh : public Component {
 public:
  std::string text;
  Color color = Color::white();
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlign alignment = TextAlign::Center;
  Vec3 center;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ft
