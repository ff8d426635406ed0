/*
 * Parses a text script into timed actions, checks them against the scenes and types, and plays
 * them into a World. The steps go in that order: parse() settles syntax and ranges, validate()
 * checks names and converts the values that `set` needs, and applyDue() is then called before each
 * frame. Actions, done flags and parsed object names sit in parallel vectors sharing one index.
 * Drags and held keys outlive the call that starts them, so their state is carried from call to
 * call until they finish.
 */
#include "harness/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/world.h"
#include "harness/object_name.h"
#include "platform/platform.h"
#include "ui/ui_system.h"

namespace ft {

// The first exact match wins, and the pointer lasts only until `objects` next grows.
const SceneCatalog::Object* SceneCatalog::find(const std::string& name) const {
  for (const auto& o : objects)
    if (o.name == name) return &o;
  return nullptr;
}

// Objects of one name share an entry. If one scene has a Bot with A and another a Bot with B, the
// entry lists both, so a component check passes when any object of that name has the component.
void SceneCatalog::add(const std::string& name, std::vector<std::string> components) {
  auto it =
      std::find_if(objects.begin(), objects.end(), [&](const Object& x) { return x.name == name; });
  if (it == objects.end())
    objects.push_back({name, std::move(components)});
  else
    it->components.insert(it->components.end(), components.begin(), components.end());
}

const SceneCatalog::Node::Component* SceneCatalog::Node::component(std::string_view type) const {
  for (const auto& c : components)
    if (c.type == type) return &c;
  return nullptr;
}

const FieldValue* SceneCatalog::Node::Component::value(std::string_view field) const {
  for (const auto& [name, v] : values)
    if (name == field) return &v;
  return nullptr;
}

// Climbs the parent indices until a root's -1. A node is not below itself, and ancestors are
// compared by address, so `ancestor` must be an element of `nodes`, not a copy.
bool SceneCatalog::below(const Node& n, const Node& ancestor) const {
  for (int p = n.parent; p >= 0; p = nodes[static_cast<size_t>(p)].parent)
    if (&nodes[static_cast<size_t>(p)] == &ancestor) return true;
  return false;
}

namespace {

// Limits that keep a typo from meaning "never" or "forever".
constexpr double kMaxSeconds = 1e7;
constexpr uint64_t kMaxFrame = 1'000'000'000;
constexpr double kMaxHoldSeconds = 3600;
constexpr double kMaxTimeScale = 100;

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    // '#' starts a comment only at the beginning of a word, so "Bot#3" stays whole as an object
    // name while "Bot #3" ends after Bot.
    if (w[0] == '#') break;
    out.push_back(w);
  }
  return out;
}

// A finite number: "nan" and "inf" are not times, axes or coordinates.
bool toDouble(const std::string& s, double& v) {
  // from_chars accepts "nan" and "inf", hence the isfinite test. The end pointer test refuses
  // trailing text such as "1.5s".
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

std::optional<Key> keyNamed(std::string s) {
  // Makes key names case-insensitive. The unsigned char parameter matters because tolower is
  // undefined for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, Key> keys[] = {
      {"back", Key::Back}, {"escape", Key::Back}, {"space", Key::Space}, {"enter", Key::Enter},
      {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},
      {"w", Key::W},       {"a", Key::A},         {"s", Key::S},         {"d", Key::D}};
  for (auto& [n, k] : keys)
    if (s == n) return k;
  return std::nullopt;
}

// Numbers of a vector or a list, written "1 2 3", "1,2,3" or "[1, 2, 3]".
std::optional<std::vector<float>> numbers(std::string text) {
  // Separators and brackets simply become blanks, so brackets need not pair up. Text with no
  // numbers, such as "[]", gives an empty list, not a failure.
  for (char& c : text)
    if (c == ',' || c == '[' || c == ']') c = ' ';
  std::vector<float> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    double d;
    // The bound lies just under the largest float, so the narrowing below cannot overflow.
    if (!toDouble(w, d) || std::fabs(d) > 3.4e38) return std::nullopt;
    out.push_back(static_cast<float>(d));
  }
  return out;
}

// Converts the text of a `set` to a field's kind. On false, `out` is left untouched and validate()
// reports the line.
bool convert(FieldKind kind, const std::string& text, FieldValue& out) {
  switch (kind) {
    case FieldKind::Bool:
      if (text != "true" && text != "false") return false;
      out = FieldValue(text == "true");
      return true;
    case FieldKind::Int: {
      int i = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), i);
      // The whole text must be a decimal integer that fits an int: "3.0", "+3" and "99999999999"
      // are all refused.
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
      out = FieldValue(i);
      return true;
    }
    case FieldKind::Float: {
      auto n = numbers(text);
      if (!n || n->size() != 1) return false;
      out = FieldValue((*n)[0]);
      return true;
    }
    case FieldKind::String: {
      std::string s = text;
      // One pair of enclosing quotes is dropped, which lets a script write an empty string as "".
      // The size test keeps a lone quote from counting as both ends.
      if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
      out = FieldValue(std::move(s));
      return true;
    }
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Color:
    case FieldKind::Quat: {
      auto n = numbers(text);
      if (!n) return false;
      size_t need = kind == FieldKind::Vec2 ? 2 : kind == FieldKind::Vec3 ? 3 : 4;
      // A color may leave out its fourth value, which is then 1: "1 0 0" becomes 1 0 0 1.
      if (kind == FieldKind::Color && n->size() == 3) n->push_back(1);
      if (n->size() != need) return false;
      const auto& v = *n;
      if (kind == FieldKind::Vec2)
        out = FieldValue(Vec2{v[0], v[1]});
      else if (kind == FieldKind::Vec3)
        out = FieldValue(Vec3{v[0], v[1], v[2]});
      else if (kind == FieldKind::Color)
        out = FieldValue(Color{v[0], v[1], v[2], v[3]});
      else
        out = FieldValue(Quat{v[0], v[1], v[2], v[3]});
      return true;
    }
    default:
      return false;  // references and lists of them are wired in scene files
  }
}

bool convert(const FieldType& t, const std::string& text, FieldValue& out) {
  if (t.kind != FieldKind::Array) return convert(t.kind, text, out);
  // Only lists of integers or floats can be written in a script; other element kinds are refused.
  if (t.elem != FieldKind::Int && t.elem != FieldKind::Float) return false;
  auto n = numbers(text);
  if (!n) return false;
  FieldArray a;
  for (float f : *n) {
    if (t.elem == FieldKind::Int) {
      // An integer element must be whole, and the 2e9 bound keeps the cast within the range of
      // int.
      if (f != std::floor(f) || std::fabs(f) > 2e9) return false;
      a.emplace_back().v = static_cast<int>(f);
    } else {
      a.emplace_back().v = f;
    }
  }
  out = FieldValue(std::move(a));
  return true;
}

// OBJECT.Component.rest, OBJECT being an object name (no dots).
bool splitTarget(const std::string& s, std::string& object, std::string& component,
                 std::string& member) {
  // Splits at the first and last dot: "Player.Rigidbody.mass" has them at 6 and 16, giving Player,
  // Rigidbody and mass. The tests refuse a single dot and any empty part; a further dot inside the
  // component is refused at the end.
  auto d1 = s.find('.'), d2 = s.rfind('.');
  if (d1 == std::string::npos || d1 == d2 || d1 == 0 || d2 + 1 >= s.size() || d2 == d1 + 1)
    return false;
  object = s.substr(0, d1);
  component = s.substr(d1 + 1, d2 - d1 - 1);
  member = s.substr(d2 + 1);
  return component.find('.') == std::string::npos;
}

// Scales each axis on its own from the 1280x720 reference: 640,360 on a 1920x1080 screen becomes
// 960,540.
Vec2 toScreen(Vec2 ref, Vec2 screen) {
  return {ref.x * screen.x / kScriptReferenceScreen.x, ref.y * screen.y / kScriptReferenceScreen.y};
}

}  // namespace

// Defined here because the header only declares ObjectName, and destroying the unique_ptrs in
// specs_ needs the complete type.
Script::Script() = default;
Script::~Script() = default;
// Moving the action vector hands over its storage, so the action pointers held in drags_ stay
// valid.
Script::Script(Script&&) noexcept = default;
Script& Script::operator=(Script&&) noexcept = default;

Script Script::parse(const std::string& text, const std::string& fileName) {
  Script s;
  s.file_ = fileName;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines are skipped, so messages carry the line number an editor shows.
    ++lineNo;
    auto w = words(line);
    if (w.empty()) continue;
    // Throws on each call, so the code after a check can rely on it having passed.
    auto fail = [&](const std::string& why) {
      throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why + " in \"" + line +
                        "\"");
    };
    ScriptAction a;
    a.line = lineNo;
    a.text = line.substr(0, line.find('#'));
    while (!a.text.empty() &&
           (a.text.back() == ' ' || a.text.back() == '\t' || a.text.back() == '\r'))
      a.text.pop_back();
    // w[1] and w[2] are read without further checks, so three words are the minimum.
    if (w.size() < 3) fail("expected 'at SECONDS ACTION ...' or 'frame N ACTION ...'");
    if (w[0] == "at") {
      double when = 0;
      if (!toDouble(w[1], when) || when < 0 || when > kMaxSeconds)
        fail("bad time '" + w[1] + "' (seconds from 0 to 1e7)");
      a.atSeconds = when;
    } else if (w[0] == "frame") {
      uint64_t n = 0;
      auto r = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
      if (r.ec != std::errc() || r.ptr != w[1].data() + w[1].size() || n < 1 || n > kMaxFrame)
        fail("frame must be a whole number from 1 to 1000000000, not '" + w[1] + "'");
      a.atFrame = n;
    } else {
      fail("unknown timing '" + w[0] + "'");
    }
    const std::string& verb = w[2];
    std::vector<std::string> args(w.begin() + 3, w.end());
    auto need = [&](size_t n) {
      if (args.size() != n) fail("'" + verb + "' takes " + std::to_string(n) + " argument(s)");
    };
    // Both bounds are allowed values. Callers that must exclude 0 test for it themselves.
    auto number = [&](const std::string& arg, double lo, double hi, const std::string& what) {
      double v = 0;
      if (!toDouble(arg, v) || v < lo || v > hi) fail(what + " '" + arg + "' is out of range");
      return v;
    };
    // Points are checked in reference coordinates; applyDue() and run() scale them once the screen
    // size is known.
    auto point = [&](const std::string& x, const std::string& y) {
      return Vec2{static_cast<float>(number(x, 0, kScriptReferenceScreen.x, "pointer x")),
                  static_cast<float>(number(y, 0, kScriptReferenceScreen.y, "pointer y"))};
    };
    // Parses the name only to report a bad one with its line number; the ObjectName that is kept
    // is made after the loop.
    auto checkName = [&](const std::string& t) {
      try {
        ObjectName::parse(t);
      } catch (const ScriptError& e) {
        fail(e.what());
      }
    };
    if (verb == "press" || verb == "tap") {
      need(1);
      a.kind = verb == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Tap;
      // Kept as plain text, not parsed as an object name: '/' and '#' have no special meaning for
      // press and tap.
      a.object = args[0];
    } else if (verb == "call") {
      need(1);
      a.kind = ScriptAction::Kind::Call;
      if (!splitTarget(args[0], a.object, a.component, a.operation))
        fail("call needs OBJECT.Component.Operation");
      checkName(a.object);
    } else if (verb == "activate" || verb == "deactivate") {
      need(1);
      a.kind = verb == "activate" ? ScriptAction::Kind::Activate : ScriptAction::Kind::Deactivate;
      a.object = args[0];
      checkName(a.object);
    } else if (verb == "set") {
      if (args.size() < 2) fail("set takes OBJECT.Component.field VALUE or Type.field VALUE");
      a.kind = ScriptAction::Kind::Set;
      // "Type.field" has a single dot, so splitTarget fails before writing its outputs and the
      // static form is tried. The second test refuses more than one dot, an empty type and an
      // empty field.
      if (!splitTarget(args[0], a.object, a.component, a.operation)) {
        auto d = args[0].find('.');
        if (d == std::string::npos || d == 0 || d + 1 >= args[0].size() ||
            args[0].find('.', d + 1) != std::string::npos)
          fail("set takes OBJECT.Component.field VALUE or Type.field VALUE");
        a.staticField = true;
        a.component = args[0].substr(0, d);
        a.operation = args[0].substr(d + 1);
      } else {
        checkName(a.object);
      }
      // The words are joined with single blanks, so a run of blanks inside a value, even a quoted
      // one, shrinks to one.
      for (size_t i = 1; i < args.size(); ++i) a.valueText += (i > 1 ? " " : "") + args[i];
    } else if (verb == "timescale") {
      need(1);
      a.kind = ScriptAction::Kind::TimeScale;
      // Zero is allowed and does not stall the script, since `at` times are measured on the
      // unscaled clock.
      a.number = number(args[0], 0, kMaxTimeScale, "time scale");
    } else if (verb == "hold") {
      a.kind = ScriptAction::Kind::Hold;
      // Taking the joystick name off the front leaves X and Y at args[0] and args[1] in both
      // forms.
      if (args.size() == 3) {
        a.object = args[0];
        args.erase(args.begin());
      } else if (args.size() != 2) {
        fail("hold takes [JOYSTICK] X Y");
      }
      double x = 0, y = 0;
      if (!toDouble(args[0], x) || !toDouble(args[1], y) || x < -1 || x > 1 || y < -1 || y > 1)
        fail("joystick axes must be numbers in -1..1");
      a.axes = {static_cast<float>(x), static_cast<float>(y)};
      if (a.object.empty()) a.object = "Joystick";
    } else if (verb == "release") {
      a.kind = ScriptAction::Kind::Release;
      if (args.size() > 1) fail("release takes [JOYSTICK]");
      a.object = args.empty() ? "Joystick" : args[0];
    } else if (verb == "key") {
      if (args.empty() || args.size() > 2) fail("key takes NAME [SECONDS]");
      a.kind = ScriptAction::Kind::Key;
      auto k = keyNamed(args[0]);
      if (!k)
        fail("unknown key '" + args[0] +
             "' (back, escape, space, enter, left, right, up, down, w, a, s, d)");
      a.key = *k;
      if (args.size() == 2) {
        double h = number(args[1], 0, kMaxHoldSeconds, "key hold seconds");
        // number() lets 0 through, so it is refused here; a one-frame press is written by leaving
        // the seconds out.
        if (h <= 0) fail("key hold seconds must be more than 0");
        a.holdSeconds = h;
      }
    } else if (verb == "pointer") {
      need(2);
      a.kind = ScriptAction::Kind::Pointer;
      a.from = point(args[0], args[1]);
    } else if (verb == "release-pointer") {
      need(0);
      a.kind = ScriptAction::Kind::ReleasePointer;
    } else if (verb == "drag") {
      need(5);
      a.kind = ScriptAction::Kind::Drag;
      a.from = point(args[0], args[1]);
      a.to = point(args[2], args[3]);
      a.number = number(args[4], 0, kMaxHoldSeconds, "drag seconds");
      // applyDue() divides by this duration, so 0 must not get through.
      if (a.number <= 0) fail("drag seconds must be more than 0");
    } else if (verb == "ads") {
      a.kind = ScriptAction::Kind::Ads;
      // These numbers are cast to AdFormat in run(), so they must keep matching that enum. Banner
      // is accepted for click only, and the last return is never reached because fail() throws.
      auto format = [&](const std::string& f, bool banner) {
        if (f == "interstitial") return 0;
        if (f == "rewarded") return 1;
        if (banner && f == "banner") return 2;
        fail("unknown ad format '" + f + "'");
        return 0;
      };
      if (args.size() == 2 && args[0] == "fail-next-display") {
        a.rig = ScriptAction::AdsRig::FailNextDisplay;
        a.adFormat = format(args[1], false);
      } else if (args.size() == 1 && args[0] == "reward-without-revenue") {
        a.rig = ScriptAction::AdsRig::RewardWithoutRevenue;
        a.adFormat = 1;
      } else if (args.size() == 2 && args[0] == "click") {
        a.rig = ScriptAction::AdsRig::Click;
        a.adFormat = format(args[1], true);
      } else {
        fail(
            "ads takes fail-next-display interstitial|rewarded, reward-without-revenue or click "
            "banner|interstitial|rewarded");
      }
    } else if (verb == "stop") {
      need(0);
      a.kind = ScriptAction::Kind::Stop;
    } else {
      fail("unknown action '" + verb + "'");
    }
    s.actions_.push_back(std::move(a));
  }
  // From here on the three vectors share one index, so an action must not be added, removed or
  // reordered without its flag and name.
  s.done_.assign(s.actions_.size(), false);
  s.specs_.resize(s.actions_.size());
  for (size_t i = 0; i < s.actions_.size(); ++i) {
    const ScriptAction& a = s.actions_[i];
    // Only these kinds get an ObjectName. The others keep a null entry, and run() must not resolve
    // a target for them.
    bool named = a.kind == ScriptAction::Kind::Call || a.kind == ScriptAction::Kind::Activate ||
                 a.kind == ScriptAction::Kind::Deactivate ||
                 (a.kind == ScriptAction::Kind::Set && !a.staticField);
    if (named) s.specs_[i] = std::make_unique<ObjectName>(ObjectName::parse(a.object));
  }
  return s;
}

Script Script::load(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw ScriptError(path + ": cannot read the script");
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), path);
}

// Besides checking, this fills in `value` for each `set`, so it has to run before applyDue():
// run() skips an object's field whose value was never converted. It throws at the first action
// that fails.
void Script::validate(const SceneCatalog& catalog, const TypeRegistry& types) {
  for (size_t i = 0; i < actions_.size(); ++i) {
    ScriptAction& a = actions_[i];
    auto where = file_ + ":" + std::to_string(a.line) + ": ";
    auto fail = [&](const std::string& why) { throw ScriptError(where + why); };
    using K = ScriptAction::Kind;
    // Handled first because a static field belongs to a type and there is no object to look up.
    if (a.kind == K::Set && a.staticField) {
      const TypeInfo* t = types.find(a.component);
      if (!t) fail("unknown type '" + a.component + "'");
      const StaticFieldInfo* f = t->staticField(a.operation);
      if (!f)
        fail("type '" + a.component + "' has no registered static field '" + a.operation + "'");
      if (!convert(f->type, a.valueText, a.value))
        fail("'" + a.valueText + "' is not a " + fieldKindName(f->type.kind) + " for " +
             a.component + "." + a.operation);
      continue;
    }
    // The remaining kinds, such as key, pointer and timescale, name nothing in a scene.
    if (a.kind != K::Press && a.kind != K::Tap && a.kind != K::Call && a.kind != K::Activate &&
        a.kind != K::Deactivate && a.kind != K::Set && a.kind != K::Hold && a.kind != K::Release)
      continue;
    const SceneCatalog::Object* o = nullptr;
    if (specs_[i]) {
      try {
        specs_[i]->validate(catalog);
      } catch (const ScriptError& e) {
        fail(e.what());
      }
      // For a path the component is checked on its last object. The lookup cannot come back null,
      // as the name's own validate() has just found each step in the catalog.
      o = catalog.find(specs_[i]->leafName());
    } else {
      o = catalog.find(a.object);
      if (!o) fail("unknown object '" + a.object + "' (in no scene of the build)");
    }
    if (a.kind != K::Call && a.kind != K::Set) continue;
    const TypeInfo* t = types.find(a.component);
    if (!t) fail("unknown component type '" + a.component + "'");
    // Transform is accepted on any object, whether or not the catalog lists it.
    if (a.component != "Transform" &&
        std::find(o->components.begin(), o->components.end(), a.component) == o->components.end())
      fail("object '" + o->name + "' has no component '" + a.component + "'");
    if (a.kind == K::Call) {
      if (!t->op(a.operation))
        fail("component '" + a.component + "' has no operation '" + a.operation + "'");
      continue;
    }
    const FieldInfo* f = t->readable(a.operation);
    if (!f) fail("component '" + a.component + "' has no field '" + a.operation + "'");
    // A readable field may have no setter; refusing it here reports the mistake before the run
    // begins.
    if (!f->set) fail("'" + a.component + "." + a.operation + "' can be watched but not set");
    if (!convert(f->type, a.valueText, a.value))
      fail("'" + a.valueText + "' is not a " + fieldKindName(f->type.kind) + " for " + a.component +
           "." + a.operation);
  }
}

// Returns the first stop in file order that is given in seconds. A script whose only stop is
// "frame 300 stop" gives nothing here, while hasStop() is true.
std::optional<double> Script::stopTime() const {
  for (const auto& a : actions_)
    if (a.kind == ScriptAction::Kind::Stop && a.atSeconds) return a.atSeconds;
  return std::nullopt;
}

bool Script::hasStop() const {
  return std::any_of(actions_.begin(), actions_.end(),
                     [](const ScriptAction& a) { return a.kind == ScriptAction::Kind::Stop; });
}

void Script::keyEvent(World& world, Key k, bool down, std::vector<InputEvent>& events) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.key = k;
  events.push_back(e);
  // The plain key event is already in the list when the key stick is told of the change, so it
  // comes ahead of anything the stick adds.
  keys_.set(k, down, events);
  // Space and Enter press the screen's main button, as the desktop player does.
  if (down && (k == Key::Space || k == Key::Enter))
    if (auto* ui = world.system<UiSystem>()) ui->pressDefaultButton();
}

// Call this once before each frame. It first moves on held keys and drags, then starts whatever is
// due, in file order. The returned pointers refer into actions_ and last as long as the Script
// keeps them.
std::vector<const ScriptAction*> Script::applyDue(
    World& world, const std::function<void(const ScriptAction&)>& starting) {
  std::vector<const ScriptAction*> applied;
  const uint64_t nextFrame = world.time().frameCount + 1;
  const double now = world.time().unscaledTime;
  std::vector<InputEvent> events;
  // What is under way first: keys let go, drags moved on.
  for (size_t i = 0; i < held_.size();) {
    // A key without `until` is let go at the first call after its press, so it is down for one
    // frame. The index stays put after an erase because the next entry slides into its place.
    if (!held_[i].until || *held_[i].until <= now + 1e-9) {
      keyEvent(world, held_[i].key, false, events);
      held_.erase(held_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < drags_.size();) {
    const ScriptAction& a = *drags_[i].action;
    // The fraction of the drag done, capped at 1: a 0.5 s drag begun at 6.0 is at 0.5 when the
    // clock reads 6.25, so x from 100 to 300 stands at 200.
    double t = std::min(1.0, (now - drags_[i].start) / a.number);
    Vec2 p = toScreen(a.from + (a.to - a.from) * static_cast<float>(t), world.screenSize());
    events.push_back({InputEvent::Kind::PointerMove, p, {}, Key::None, {}});
    pointer_ = p;
    // The last move lands exactly on the end point, and the pointer is lifted there in the same
    // frame.
    if (t >= 1 - 1e-9) {
      events.push_back({InputEvent::Kind::PointerUp, p, {}, Key::None, {}});
      pointerDown_ = false;
      drags_.erase(drags_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (done_[i]) continue;
    ScriptAction& a = actions_[i];
    // Overdue actions count too, so a long frame delays an action but does not drop it. The 1e-9
    // slack absorbs rounding in summed frame times.
    bool due = a.atFrame ? *a.atFrame <= nextFrame : *a.atSeconds <= now + 1e-9;
    if (!due) continue;
    done_[i] = true;
    // Between-frame actions see the input queued before them.
    for (InputEvent& e : events) world.queueInput(std::move(e));
    // Clearing drops the moved-from events so they are not queued a second time.
    events.clear();
    if (starting) starting(a);
    run(a, world, events, now);
    applied.push_back(&a);
  }
  // Hands over input left since the last action started, including moves and releases from a call
  // in which nothing new was due.
  for (InputEvent& e : events) world.queueInput(std::move(e));
  return applied;
}

void Script::run(ScriptAction& a, World& world, std::vector<InputEvent>& events, double now) {
  using K = ScriptAction::Kind;
  // Works out the index from the address, so `a` must be an element of actions_ itself and not a
  // copy.
  const size_t index = static_cast<size_t>(&a - actions_.data());
  auto target = [&]() -> GameObject* { return specs_[index]->resolve(world); };
  auto missing = [&](const char* what) {
    log("script: " + a.object + " is not in scene \"" + world.sceneName() + "\"; " + what +
        " skipped");
  };
  switch (a.kind) {
    case K::Press:
      events.push_back({InputEvent::Kind::PressWidget, {}, {}, Key::None, a.object});
      break;
    case K::Tap:
      events.push_back({InputEvent::Kind::TapObject, {}, {}, Key::None, a.object});
      break;
    case K::Hold:
      events.push_back({InputEvent::Kind::JoystickHold, {}, a.axes, Key::None, a.object});
      break;
    case K::Release:
      events.push_back({InputEvent::Kind::JoystickRelease, {}, {}, Key::None, a.object});
      break;
    case K::Key:
      keyEvent(world, a.key, true, events);
      // The release time counts from the current clock: `key w 2` started at 5.0 is let go by the
      // first call at or after 7.0.
      held_.push_back(
          {a.key, a.holdSeconds ? std::optional<double>(now + *a.holdSeconds) : std::nullopt});
      break;
    case K::Stop:
      stop_ = true;
      break;
    case K::Pointer: {
      Vec2 p = toScreen(a.from, world.screenSize());
      // The first pointer action presses; later ones only move until something lifts the pointer.
      events.push_back(
          {pointerDown_ ? InputEvent::Kind::PointerMove : InputEvent::Kind::PointerDown,
           p,
           {},
           Key::None,
           {}});
      pointer_ = p;
      pointerDown_ = true;
      break;
    }
    case K::ReleasePointer:
      // Lifts at the last known position, and does nothing if the pointer is already up.
      if (pointerDown_)
        events.push_back({InputEvent::Kind::PointerUp, pointer_, {}, Key::None, {}});
      pointerDown_ = false;
      break;
    case K::Drag: {
      Vec2 p = toScreen(a.from, world.screenSize());
      // A pointer still down is lifted where it was first, so each press is matched by a release.
      if (pointerDown_)
        events.push_back({InputEvent::Kind::PointerUp, pointer_, {}, Key::None, {}});
      events.push_back({InputEvent::Kind::PointerDown, p, {}, Key::None, {}});
      pointer_ = p;
      pointerDown_ = true;
      // Only the press happens now. Drags under way are handled before new actions in applyDue(),
      // so the first move comes with the next call. The stored pointer relies on actions_ not
      // being resized after parse().
      drags_.push_back({&a, now});
      break;
    }
    case K::TimeScale:
      world.setTimeScale(static_cast<float>(a.number));
      break;
    case K::Call: {
      // Runs between frames, like a button handler would before the next frame.
      GameObject* o = target();
      const TypeInfo* t = world.types().find(a.component);
      // A call needs the object active in the hierarchy. Activate, deactivate and set make no such
      // test, so they can reach an inactive object.
      Component* c = (o && o->activeInHierarchy() && t && t->findOn) ? t->findOn(*o) : nullptr;
      const OpInfo* op = t ? t->op(a.operation) : nullptr;
      if (c && op)
        op->call(*c);
      else
        log("script: " + a.object + " is not active in scene \"" + world.sceneName() +
            "\"; call skipped");
      break;
    }
    case K::Activate:
    case K::Deactivate:
      if (GameObject* o = target())
        o->setActive(a.kind == K::Activate);
      else
        missing(a.kind == K::Activate ? "activate" : "deactivate");
      break;
    case K::Set: {
      const TypeInfo* t = world.types().find(a.component);
      if (a.staticField) {
        // If the type or static field is absent this does nothing and writes no log line, unlike
        // the object form below.
        if (const StaticFieldInfo* f = t ? t->staticField(a.operation) : nullptr) f->set(a.value);
        break;
      }
      GameObject* o = target();
      Component* c = o && t && t->findOn ? t->findOn(*o) : nullptr;
      const FieldInfo* f = t ? t->readable(a.operation) : nullptr;
      // The index test skips a value still in its variant's first alternative, as when validate()
      // has not converted it.
      if (c && f && f->set && a.value.v.index() != 0)
        f->set(*c, a.value);
      else
        missing("set");
      break;
    }
    case K::Ads: {
      Platform* p = world.system<Platform>();
      AdNetwork* net = p ? &p->ads() : nullptr;
      auto format = static_cast<AdFormat>(a.adFormat);
      // Stays false when there is no platform or the network declines; either way the run goes on
      // with only a log line.
      bool ok = false;
      if (net) switch (a.rig) {
          case ScriptAction::AdsRig::FailNextDisplay:
            ok = net->failNextDisplay(format);
            break;
          case ScriptAction::AdsRig::RewardWithoutRevenue:
            ok = net->rewardNextWithoutRevenue();
            break;
          case ScriptAction::AdsRig::Click:
            ok = net->click(format);
            break;
        }
      if (!ok) log("script: the ad network did not take \"" + a.text + "\"");
      break;
    }
  }
}

}  // namespace ft
