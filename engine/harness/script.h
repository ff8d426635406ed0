// Scripted input for reproducible runs: a plain-text list of timed actions.
//
//   # comments and blank lines are ignored
//   at 1.5 press Start_Button            # seconds of unscaled game time since the run began
//   frame 120 call GameManager.GameManager.Tap_ToStart
//   at 2 tap Cookie_Piece_3
//   at 2 hold 0 1                        # the joystick named "Joystick", axes x y in -1..1
//   at 2 hold Joystick 0.5 1
//   at 4.5 release
//   at 5 key back                        # back, space, enter, left, right, up, down
//   at 10 stop                           # the time the run stops
//
// Each action takes effect in the first frame whose start is at or past its time
// (or in the named frame). Parsing refuses bad lines with the line number;
// validation against the scenes refuses unknown objects, components and operations
// before the run starts.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/math.h"

namespace ft {

class World;
class TypeRegistry;

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptAction {
  enum class Kind { Press, Call, Tap, Hold, Release, Key, Stop };
  Kind kind = Kind::Press;
  std::optional<double> atSeconds;  // unscaled time
  std::optional<uint64_t> atFrame;
  std::string object;     // press, call, tap; the joystick for hold/release
  std::string component;  // call
  std::string operation;  // call
  Vec2 axes;              // hold
  Key key = Key::None;    // key
  int line = 0;
  std::string text;  // the source line, for the trace
};

// What the scenes hold, for validation: object names and the component types on each.
struct SceneCatalog {
  struct Object {
    std::string name;
    std::vector<std::string> components;
  };
  std::vector<Object> objects;
  const Object* find(const std::string& name) const;
};

class Script {
 public:
  static Script parse(const std::string& text, const std::string& fileName);
  static Script load(const std::string& path);
  // Throws ScriptError naming the unknown object, component or operation.
  void validate(const SceneCatalog& catalog, const TypeRegistry& types) const;

  // Queues or runs the actions due at the start of the next frame of `world`.
  // Returns the actions it applied (for the trace).
  std::vector<const ScriptAction*> applyDue(World& world);
  bool stopRequested() const { return stop_; }
  std::optional<double> stopTime() const;
  const std::vector<ScriptAction>& actions() const { return actions_; }

 private:
  std::string file_;
  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  bool stop_ = false;
};

}  // namespace ft
