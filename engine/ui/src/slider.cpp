/*
 * Keeps a slider's value inside its range and its fill rect in step with it. Each setter stores
 * its input, then goes through setValue, which clamps, stores and refreshes; NaN input changes
 * nothing. The bounds may be given in either order.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

namespace ft {

float Slider::clampToRange(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = clamp(v, lo, hi);
  if (!whole_) return v;
  // The nearest whole number inside the range (a range without one keeps the clamp).
  float r = std::round(v);
  // With a range of 0.2 to 2.6, 2.6 rounds to 3 and comes back as 2; 0.2 to 0.8 holds no whole
  // number, so v stays.
  if (r > hi) r = std::floor(hi);
  if (r < lo) r = std::ceil(lo);
  return r >= lo && r <= hi ? r : v;
}

float Slider::normalizedValue() const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  return hi > lo ? (value_ - lo) / (hi - lo) : 0;
}

void Slider::setValue(float v) {
  if (std::isnan(v)) return;
  value_ = clampToRange(v);
  refreshFill();
}

void Slider::setMinValue(float v) {
  if (std::isnan(v)) return;
  min_ = v;
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  if (std::isnan(v)) return;
  max_ = v;
  setValue(value_);
}

void Slider::setRange(float lo, float hi) {
  if (std::isnan(lo) || std::isnan(hi)) return;
  min_ = lo;
  max_ = hi;
  setValue(value_);
}

void Slider::setWholeNumbers(bool w) {
  whole_ = w;
  setValue(value_);
}

void Slider::setNormalizedValue(float t) {
  if (std::isnan(t)) return;
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  setValue(lerp(lo, hi, clamp01(t)));
}

void Slider::refreshFill() {
  UIRect* f = fillRect.get();
  if (!f) return;
  f->anchorMin.x = 0;
  f->anchorMax.x = normalizedValue();
}

}  // namespace ft
