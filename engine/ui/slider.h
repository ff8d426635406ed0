// Slider: a value between minValue and maxValue, clamped on every write.
//
//   auto* s = meter.addComponent<Slider>();
//   s->setRange(0, 100);
//   s->setValue(s->value() + 5);      // stays within 0..100
//   s->fillRect = fill;               // a child UIRect that shows the value
//
// Rules:
// - setValue, setRange, setMinValue, setMaxValue and setWholeNumbers all re-clamp
//   (and round, with wholeNumbers) the value. A reversed range is read as its two
//   ends in order. NaN writes are ignored.
// - With fillRect set, the value drives that rect's horizontal anchors: anchorMin.x =
//   0, anchorMax.x = the normalized value, so it grows from the parent's left edge.
// - Interactable sliders follow the pointer along their own rect (left = min,
//   right = max) from PointerDown until PointerUp. Meters that only show a value
//   set interactable to false.
// - Loading must set the range before the value, or the value is clamped to the
//   default 0..1 first. Both the scene loader (keys in alphabetical order: maxValue,
//   minValue, value, wholeNumbers) and copying (schema order: range, wholeNumbers,
//   value) do.
#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/rect.h"

namespace ft {

class Slider : public Component {
 public:
  bool interactable = true;
  Ref<UIRect> fillRect;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // 0 at the low end, 1 at the high end (0 for an empty range).
  float normalizedValue() const;

  void setValue(float v);
  void setMinValue(float v);
  void setMaxValue(float v);
  void setRange(float lo, float hi);
  void setWholeNumbers(bool w);
  // Sets the value from a 0..1 position along the range.
  void setNormalizedValue(float t);
  // Writes the value into fillRect (the setters already do; the UI system repeats it
  // each frame for fill rects wired after the value was set).
  void refreshFill();

 private:
  float clampToRange(float v) const;
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_ = false;
};

}  // namespace ft
