/*
 * Reads a plain-text list of timed actions into ScriptAction records, checks their names against a
 * scene catalog and type registry, and plays them into a World. Parsing throws ScriptError at the
 * first bad line, so a returned Script holds only complete actions. Validation is a separate step
 * that needs no running world. Playback works from the world's clock and must be called before a
 * frame is stepped; what has already run is remembered in the sign of each action's line number.
 */
#include "harness/script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "core/reflect.h"
#include "core/world.h"

namespace ft {

// Names compare exactly and the first match wins. The pointer refers into `objects`, so it lasts
// only until that vector grows or goes away.
const SceneCatalog::Object* SceneCatalog::find(const std::string& name) const {
  for (const auto& o : objects)
    if (o.name == name) return &o;
  return nullptr;
}

namespace {

// Splits on whitespace and stops at the first word that begins with '#': "at 2 stop # end" gives
// at, 2, stop. A blank or comment-only line gives an empty list, which parse() skips.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    if (w[0] == '#') break;
    out.push_back(w);
  }
  return out;
}

// The number must take up the whole word: for "1.5s" the conversion stops at the 's', so the end
// pointer test fails and the word is refused.
bool toDouble(const std::string& s, double& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The match is case-sensitive, and "back" and "escape" give the same key.
std::optional<Key> keyNamed(const std::string& s) {
  static const std::pair<const char*, Key> keys[] = {
      {"back", Key::Back}, {"escape", Key::Back}, {"space", Key::Space}, {"enter", Key::Enter},
      {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down}};
  for (auto& [n, k] : keys)
    if (s == n) return k;
  return std::nullopt;
}

}  // namespace

Script Script::parse(const std::string& text, const std::string& fileName) {
  Script s;
  s.file_ = fileName;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    auto w = words(line);
    if (w.empty()) continue;
    // This throws on each call, so code after a failed check never runs. That is why args[0] can
    // be read straight after need(1).
    auto fail = [&](const std::string& why) {
      throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why + " in \"" + line +
                        "\"");
    };
    ScriptAction a;
    a.line = lineNo;
    a.text = line.substr(0, line.find('#'));
    // getline leaves the '\r' of a CRLF file on the line; it is trimmed here along with the blanks
    // before a comment.
    while (!a.text.empty() &&
           (a.text.back() == ' ' || a.text.back() == '\t' || a.text.back() == '\r'))
      a.text.pop_back();
    // Guards the reads of w[1] and w[2] below.
    if (w.size() < 3) fail("expected 'at SECONDS ACTION ...' or 'frame N ACTION ...'");
    double when = 0;
    if (!toDouble(w[1], when) || when < 0) fail("bad time '" + w[1] + "'");
    if (w[0] == "at")
      a.atSeconds = when;
    else if (w[0] == "frame") {
      if (when != static_cast<double>(static_cast<uint64_t>(when)))
        fail("frame must be a whole number");
      a.atFrame = static_cast<uint64_t>(when);
    } else {
      fail("unknown timing '" + w[0] + "'");
    }
    const std::string& verb = w[2];
    std::vector<std::string> args(w.begin() + 3, w.end());
    auto need = [&](size_t n) {
      if (args.size() != n) fail("'" + verb + "' takes " + std::to_string(n) + " argument(s)");
    };
    if (verb == "press" || verb == "tap") {
      need(1);
      a.kind = verb == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Tap;
      a.object = args[0];
    } else if (verb == "call") {
      need(1);
      a.kind = ScriptAction::Kind::Call;
      // Splits at the first and last dot: "A.B.C" has d1 = 1 and d2 = 3, giving object A,
      // component B and operation C. Equal positions mean a single dot, so one part is absent.
      auto d1 = args[0].find('.'), d2 = args[0].rfind('.');
      if (d1 == std::string::npos || d1 == d2) fail("call needs OBJECT.Component.Operation");
      a.object = args[0].substr(0, d1);
      a.component = args[0].substr(d1 + 1, d2 - d1 - 1);
      a.operation = args[0].substr(d2 + 1);
    } else if (verb == "hold") {
      a.kind = ScriptAction::Kind::Hold;
      // With three arguments the joystick name is taken off the front, so X and Y sit at args[0]
      // and args[1] in both forms.
      if (args.size() == 3) {
        a.object = args[0];
        args.erase(args.begin());
      } else if (args.size() != 2) {
        fail("hold takes [JOYSTICK] X Y");
      }
      double x, y;
      if (!toDouble(args[0], x) || !toDouble(args[1], y) || x < -1 || x > 1 || y < -1 || y > 1)
        fail("joystick axes must be numbers in -1..1");
      a.axes = {static_cast<float>(x), static_cast<float>(y)};
      if (a.object.empty()) a.object = "Joystick";
    } else if (verb == "release") {
      a.kind = ScriptAction::Kind::Release;
      if (args.size() > 1) fail("release takes [JOYSTICK]");
      a.object = args.empty() ? "Joystick" : args[0];
    } else if (verb == "key") {
      need(1);
      a.kind = ScriptAction::Kind::Key;
      auto k = keyNamed(args[0]);
      if (!k) fail("unknown key '" + args[0] + "'");
      a.key = *k;
    } else if (verb == "stop") {
      need(0);
      a.kind = ScriptAction::Kind::Stop;
    } else {
      fail("unknown action '" + verb + "'");
    }
    s.actions_.push_back(std::move(a));
  }
  // Stable by due moment so the runner can walk them in order.
  std::stable_sort(s.actions_.begin(), s.actions_.end(),
                   [](const ScriptAction& x, const ScriptAction& y) {
                     auto key = [](const ScriptAction& a) {
                       return a.atFrame ? static_cast<double>(*a.atFrame) / 1e9 : *a.atSeconds;
                     };
                     if (x.atFrame.has_value() != y.atFrame.has_value())
                       return false;  // keep file order across kinds
                     return key(x) < key(y);
                   });
  return s;
}

// Reads the whole file first; the path also serves as the file name in parse errors.
Script Script::load(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw ScriptError(path + ": cannot read the script");
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), path);
}

// Throws at the first action that fails. Keys and stops name no object and are passed over; press,
// tap, hold and release need only a known object; a call must also name a registered type, one the
// object carries, and an operation of that type.
void Script::validate(const SceneCatalog& catalog, const TypeRegistry& types) const {
  for (const ScriptAction& a : actions_) {
    auto where = file_ + ":" + std::to_string(a.line) + ": ";
    if (a.kind == ScriptAction::Kind::Key || a.kind == ScriptAction::Kind::Stop) continue;
    const SceneCatalog::Object* o = catalog.find(a.object);
    if (!o)
      throw ScriptError(where + "unknown object '" + a.object + "' (in no scene of the build)");
    if (a.kind != ScriptAction::Kind::Call) continue;
    const TypeInfo* t = types.find(a.component);
    if (!t) throw ScriptError(where + "unknown component type '" + a.component + "'");
    if (std::find(o->components.begin(), o->components.end(), a.component) == o->components.end())
      throw ScriptError(where + "object '" + a.object + "' has no component '" + a.component + "'");
    if (!t->op(a.operation))
      throw ScriptError(where + "component '" + a.component + "' has no operation '" + a.operation +
                        "'");
  }
}

// Returns the first stop given in seconds. A stop given as a frame number has no time, so it is
// ignored here.
std::optional<double> Script::stopTime() const {
  for (const auto& a : actions_)
    if (a.kind == ScriptAction::Kind::Stop && a.atSeconds) return a.atSeconds;
  return std::nullopt;
}

// Input actions are only queued, while calls run at once. The returned pointers refer into
// actions_, and a skipped call is listed as well.
std::vector<const ScriptAction*> Script::applyDue(World& world) {
  std::vector<const ScriptAction*> applied;
  // The number of the frame about to run: with frameCount at 119, "frame 120" is due now.
  const uint64_t nextFrame = world.time().frameCount + 1;
  const double now = world.time().unscaledTime;
  for (ScriptAction& a : actions_) {
    if (a.line < 0) continue;  // done
    // Overdue actions count as due. The 1e-9 slack keeps an action at 1.0 from slipping a frame
    // when summed frame times land a hair below 1.0.
    bool due = a.atFrame ? *a.atFrame <= nextFrame : *a.atSeconds <= now + 1e-9;
    if (!due) continue;
    switch (a.kind) {
      case ScriptAction::Kind::Press:
        world.queueInput({InputEvent::Kind::PressWidget, {}, {}, Key::None, a.object});
        break;
      case ScriptAction::Kind::Tap:
        world.queueInput({InputEvent::Kind::TapObject, {}, {}, Key::None, a.object});
        break;
      case ScriptAction::Kind::Hold:
        world.queueInput({InputEvent::Kind::JoystickHold, {}, a.axes, Key::None, a.object});
        break;
      case ScriptAction::Kind::Release:
        world.queueInput({InputEvent::Kind::JoystickRelease, {}, {}, Key::None, a.object});
        break;
      case ScriptAction::Kind::Key:
        // Down and up are queued together, so both reach the same frame.
        world.queueInput({InputEvent::Kind::KeyDown, {}, {}, a.key, {}});
        world.queueInput({InputEvent::Kind::KeyUp, {}, {}, a.key, {}});
        break;
      case ScriptAction::Kind::Stop:
        stop_ = true;
        break;
      case ScriptAction::Kind::Call: {
        // Runs between frames, like a button handler would before the next frame.
        GameObject* o = world.find(a.object);
        const TypeInfo* t = world.types().find(a.component);
        // c stays null if the object, the type or its findOn is absent, and the call is then
        // logged and skipped, not treated as an error.
        Component* c = (o && t && t->findOn) ? t->findOn(*o) : nullptr;
        const OpInfo* op = t ? t->op(a.operation) : nullptr;
        if (c && op)
          op->call(*c);
        else
          log("script: " + a.object + " is not active in scene \"" + world.sceneName() +
              "\"; call skipped");
        break;
      }
    }
    applied.push_back(&a);
    a.line = -a.line;  // mark done, keep the number for the trace
  }
  return applied;
}

}  // namespace ft
