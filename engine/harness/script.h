// Scripted input for reproducible runs: a plain-text list of timed actions.
//
//   # comments and blank lines are ignored
//   at 1.5 press Start_Button            # seconds of unscaled game time since the run began
//   frame 120 call GameManager.GameManager.Tap_ToStart
//   at 2 tap Cookie_Piece_3
//   at 2 hold 0 1                        # the joystick named "Joystick", axes x y in -1..1
//   at 2 hold Joystick 0.5 1
//   at 4.5 release
//   at 5 key back                        # a key for one frame; `key w 2` holds W for 2 s
//   at 5 pointer 640 360                 # press (or move) the pointer, 1280x720 reference
//   at 5.2 release-pointer
//   at 6 drag 100 600 300 600 0.5        # press, move over 0.5 s, let go
//   at 7 activate Doll/Head              # objects by name, path or copy (object_name.h)
//   at 7 deactivate Bot#3
//   at 7 set Player.Rigidbody.mass 2     # any settable field, or Type.staticField
//   at 8 timescale 0.5
//   at 9 ads fail-next-display rewarded  # rig the ad network (also reward-without-revenue,
//   at 9 ads click banner                #   click banner|interstitial|rewarded)
//   at 10 stop                           # the time the run stops
//
// Each action takes effect in the first frame whose start is at or past its time (or in
// the named frame); actions due in the same frame run in file order. Input actions are
// queued as the desktop player queues input, at the start of the frame; call, activate,
// deactivate, set, timescale and ads run between frames, as a button handler would.
// Parsing refuses bad lines, non-finite and out-of-range numbers with the line number;
// validation against the scenes refuses unknown objects, components, fields and
// operations before the run starts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/key_stick.h"
#include "core/math.h"
#include "core/reflect.h"

namespace ft {

class World;
class TypeRegistry;
class ObjectName;

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The screen the script's pointer coordinates are written for.
inline constexpr Vec2 kScriptReferenceScreen{1280, 720};

struct ScriptAction {
  enum class Kind {
    Press,
    Call,
    Tap,
    Hold,
    Release,
    Key,
    Stop,
    Activate,
    Deactivate,
    Set,
    TimeScale,
    Pointer,
    ReleasePointer,
    Drag,
    Ads
  };
  enum class AdsRig { FailNextDisplay, RewardWithoutRevenue, Click };
  Kind kind = Kind::Press;
  std::optional<double> atSeconds;  // unscaled time
  std::optional<uint64_t> atFrame;
  std::string object;     // press, tap, the joystick; call/activate/deactivate/set: an object name
  std::string component;  // call, set (the type of a static field for set Type.field)
  std::string operation;  // call: the operation; set: the field
  std::string valueText;  // set, as written
  FieldValue value;       // set, converted by validate()
  bool staticField = false;           // set Type.field
  Vec2 axes;                          // hold
  Key key = Key::None;                // key
  std::optional<double> holdSeconds;  // key: how long it is held (absent: one frame)
  double number = 0;                  // timescale; drag: its seconds
  Vec2 from, to;                      // pointer (from), drag; reference coordinates
  AdsRig rig = AdsRig::Click;
  int adFormat = 0;  // AdFormat, as an int: the harness's script knows no platform types
  int line = 0;
  std::string text;  // the source line, for the trace
};

// What the scenes hold, for validation: object names and the component types on each
// (the objects of prefab templates included).
struct SceneCatalog {
  struct Object {
    std::string name;
    std::vector<std::string> components;
  };
  std::vector<Object> objects;
  const Object* find(const std::string& name) const;
  void add(const std::string& name, std::vector<std::string> components);

  // Each object of every scene and template, with its place in the tree and the values
  // its components are given (empty for scene sources that are not files: paths and
  // keys are then not checked).
  struct Node {
    struct Component {
      std::string type;
      std::vector<std::pair<std::string, FieldValue>> values;
      const FieldValue* value(std::string_view field) const;
    };
    std::string name;
    int parent = -1;  // index into nodes
    bool templateRoot = false;
    std::vector<Component> components;
    const Component* component(std::string_view type) const;
  };
  std::vector<Node> nodes;
  bool below(const Node& n, const Node& ancestor) const;
};

class Script {
 public:
  Script();
  ~Script();
  Script(Script&&) noexcept;
  Script& operator=(Script&&) noexcept;

  static Script parse(const std::string& text, const std::string& fileName);
  static Script load(const std::string& path);
  // Throws ScriptError naming the unknown object, component, field or operation, or a
  // value the field cannot take; converts the values of `set` actions.
  void validate(const SceneCatalog& catalog, const TypeRegistry& types);

  // Queues or runs the actions due at the start of the next frame of `world`, and the
  // steps of drags and held keys under way. Returns the actions it started (for the trace).
  // `starting`, when given, hears of each action just before it takes effect.
  std::vector<const ScriptAction*> applyDue(
      World& world, const std::function<void(const ScriptAction&)>& starting = {});
  bool stopRequested() const { return stop_; }
  std::optional<double> stopTime() const;
  bool hasStop() const;
  const std::vector<ScriptAction>& actions() const { return actions_; }
  const std::string& file() const { return file_; }

 private:
  struct Drag {
    const ScriptAction* action;
    double start;
  };
  struct HeldKey {
    Key key;
    std::optional<double> until;  // absent: let go in the next frame
  };
  void run(ScriptAction& a, World& world, std::vector<InputEvent>& events, double now);
  void keyEvent(World& world, Key k, bool down, std::vector<InputEvent>& events);

  std::string file_;
  std::vector<ScriptAction> actions_;
  std::vector<bool> done_;
  std::vector<std::unique_ptr<ObjectName>> specs_;  // per action, for those naming objects
  std::vector<Drag> drags_;
  std::vector<HeldKey> held_;
  KeyStick keys_;
  Vec2 pointer_;  // screen pixels, where the pointer last was
  bool pointerDown_ = false;
  bool stop_ = false;
};

}  // namespace ft
