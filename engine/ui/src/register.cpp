/*
 * Describes the UI components to the type registry: their names, their readable and writable
 * members, and the operations that bound calls can name. Plain data is exposed as fields, while
 * members with a rule, such as clamped values and enums stored as text, go through getter and
 * setter pairs. One name table per enum serves both directions, so a name that is written out can
 * be parsed back. Bad input is logged and leaves the member as it was.
 */
#include <array>
#include <utility>

#include "core/log.h"
#include "core/reflect.h"
#include "ui/key_shortcut.h"
#include "ui/ui.h"

namespace ft {

namespace {

// Pairs each enum value with its text. The tables are searched from the front in both directions,
// so values and names should stay unique within a table.
template <class E, size_t N>
using NameTable = std::array<std::pair<E, const char*>, N>;

// These strings are the data format: renaming one makes existing data that uses the old name fail
// to parse.
constexpr NameTable<TextAlign, 3> kAligns{
    {{TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}}};
constexpr NameTable<FillMethod, 3> kFills{{{FillMethod::Horizontal, "horizontal"},
                                           {FillMethod::Vertical, "vertical"},
                                           {FillMethod::Radial, "radial"}}};
// Unlike the tables above, these names are capitalised, and matching is exact, so "upperLeft" is
// rejected.
constexpr NameTable<TextAnchor, 9> kAnchors{{
    {TextAnchor::UpperLeft, "UpperLeft"},
    {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"},
    {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},
    {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}};

template <class E, size_t N>
const char* nameOf(const NameTable<E, N>& t, E e) {
  for (const auto& [v, n] : t)
    if (v == e) return n;
  // Reached only for a value that is absent from the table, such as a new enumerator without an
  // entry. No table contains "?", so that text does not parse back.
  return "?";
}

// Exact, case-sensitive lookup. `out` is written only on a match, which setEnum relies on to keep
// the old value.
template <class E, size_t N>
bool parse(const NameTable<E, N>& t, std::string_view s, E& out) {
  for (const auto& [v, n] : t)
    if (s == n) {
      out = v;
      return true;
    }
  return false;
}

// Builds the list shown in error messages, for example "left, center, right" for kAligns. The
// separator is added only once the string is non-empty, so there is no leading comma.
template <class E, size_t N>
std::string choices(const NameTable<E, N>& t) {
  std::string s;
  for (const auto& [v, n] : t) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

// Writes a parsed enum, or logs the bad name with the accepted ones.
template <class E, size_t N>
void setEnum(const NameTable<E, N>& t, const char* field, std::string_view s, E& member) {
  // The member itself is the output argument: "middle" for an alignment that was Center logs a
  // line and leaves it Center.
  if (!parse(t, s, member))
    log(std::string(field) + ": unknown value \"" + std::string(s) + "\" (one of " + choices(t) +
        ")");
}

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed. The same holds for the other name functions below.
const char* textAlignName(TextAlign a) {
  return nameOf(kAligns, a);
}
bool parseTextAlign(std::string_view s, TextAlign& out) {
  return parse(kAligns, s, out);
}
const char* fillMethodName(FillMethod m) {
  return nameOf(kFills, m);
}
bool parseFillMethod(std::string_view s, FillMethod& out) {
  return parse(kFills, s, out);
}
const char* textAnchorName(TextAnchor a) {
  return nameOf(kAnchors, a);
}
bool parseTextAnchor(std::string_view s, TextAnchor& out) {
  return parse(kAnchors, s, out);
}

// The strings given to add, field, property and op are the names by which the registry exposes
// these members. Action calls are resolved through the same registry, so renaming a type or an
// operation also breaks calls that name it.
void registerUiTypes(TypeRegistry& r) {
  r.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("sortOrder", &Canvas::sortOrder)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("modal", &Canvas::modal);

  // Plain fields are enough here because the layout is recomputed from them on each query; a write
  // needs no setter to take effect.
  r.add<UIRect>("UIRect")
      .field("anchorMin", &UIRect::anchorMin)
      .field("anchorMax", &UIRect::anchorMax)
      .field("pivot", &UIRect::pivot)
      .field("offset", &UIRect::offset)
      .field("size", &UIRect::size);

  // Alignment is exchanged as text, so the data does not depend on the numeric order of the enum.
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("color", &Text::color)
      .field("fontSize", &Text::fontSize)
      .property<std::string>(
          "alignment", [](const Text& t) { return std::string(textAlignName(t.alignment)); },
          [](Text& t, std::string s) { setEnum(kAligns, "Text.alignment", s, t.alignment); })
      .field("bold", &Text::bold);

  // fillAmount goes through its setter, so loaded values are clamped too: 1.4 is stored as 1 and
  // NaN as 0.
  r.add<Image>("Image")
      .field("color", &Image::color)
      .field("sprite", &Image::sprite)
      .field("cornerRadius", &Image::cornerRadius)
      .property<float>(
          "fillAmount", [](const Image& i) { return i.fillAmount(); },
          [](Image& i, float f) { i.setFillAmount(f); })
      .property<std::string>(
          "fillMethod", [](const Image& i) { return std::string(fillMethodName(i.fillMethod)); },
          [](Image& i, std::string s) { setEnum(kFills, "Image.fillMethod", s, i.fillMethod); })
      .field("raycastTarget", &Image::raycastTarget);

  // The texture rectangle is exposed as a flat list of numbers instead of a type of its own.
  r.add<RawImage>("RawImage")
      .field("color", &RawImage::color)
      .field("texture", &RawImage::texture)
      .property<std::vector<float>>(
          "uvRect",
          [](const RawImage& i) {
            // The order x, y, w, h must match the setter below, or saving and loading would swap
            // the parts.
            return std::vector<float>{i.uvRect.x, i.uvRect.y, i.uvRect.w, i.uvRect.h};
          },
          [](RawImage& i, std::vector<float> v) {
            // Only the count is checked. A list of 3 or 5 numbers is refused as a whole, and the
            // previous rectangle stays.
            if (v.size() != 4) {
              log("RawImage.uvRect: needs 4 numbers [x, y, w, h], got " + std::to_string(v.size()));
              return;
            }
            i.uvRect = UvRect{v[0], v[1], v[2], v[3]};
          })
      .field("raycastTarget", &RawImage::raycastTarget);

  // The range comes before the value so that loading in schema order never clamps a
  // value to the default range.
  r.add<Slider>("Slider")
      .property<float>(
          "minValue", [](const Slider& s) { return s.minValue(); },
          [](Slider& s, float v) { s.setMinValue(v); })
      .property<float>(
          "maxValue", [](const Slider& s) { return s.maxValue(); },
          [](Slider& s, float v) { s.setMaxValue(v); })
      .property<bool>(
          "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
          [](Slider& s, bool v) { s.setWholeNumbers(v); })
      .property<float>(
          "value", [](const Slider& s) { return s.value(); },
          [](Slider& s, float v) { s.setValue(v); })
      .field("interactable", &Slider::interactable)
      .field("fillRect", &Slider::fillRect);

  // The hover and held flags are left out because they are momentary pointer state. Registering
  // press as an operation lets other widgets name it in a call as "Button.press".
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("normalColor", &Button::normalColor)
      .field("hoverColor", &Button::hoverColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("targets", &Button::targets)
      .field("calls", &Button::calls)
      .field("defaultButton", &Button::defaultButton)
      .op("press", &Button::press);
  // KeyShortcut registers itself from its own source because its setter needs the key table that
  // is private there.
  registerKeyShortcut(r);

  // The axes and the held flag are registered with a getter alone, so the registry offers no way
  // to write them. They change through hold, release and drop, which keep the handle in step.
  r.add<Joystick>("Joystick")
      .field("handleRange", &Joystick::handleRange)
      .field("handle", &Joystick::handle)
      .field("onPressTargets", &Joystick::onPressTargets)
      .field("onPressCalls", &Joystick::onPressCalls)
      .field("onReleaseTargets", &Joystick::onReleaseTargets)
      .field("onReleaseCalls", &Joystick::onReleaseCalls)
      .reading<Vec2>("axes", [](const Joystick& j) { return j.axes(); })
      .reading<bool>("isHeld", [](const Joystick& j) { return j.isHeld(); });

  // Alignment shares kAligns with Text and takes the same lowercase names, while the anchor uses
  // its own capitalised ones.
  r.add<TextMesh>("TextMesh")
      .field("text", &TextMesh::text)
      .field("color", &TextMesh::color)
      .field("characterSize", &TextMesh::characterSize)
      .field("center", &TextMesh::center)
      .property<std::string>(
          "anchor", [](const TextMesh& t) { return std::string(textAnchorName(t.anchor)); },
          [](TextMesh& t, std::string s) { setEnum(kAnchors, "TextMesh.anchor", s, t.anchor); })
      .property<std::string>(
          "alignment", [](const TextMesh& t) { return std::string(textAlignName(t.alignment)); },
          [](TextMesh& t, std::string s) {
            // The field name is passed only for the log line, so that a bad value can be told
            // apart from one in Text.alignment.
            setEnum(kAligns, "TextMesh.alignment", s, t.alignment);
          });
}

}  // namespace ft
