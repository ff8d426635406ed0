// A small stand-in for the engine's bridge to the Android framework: enough of the activity and
// intent services for the share request, recorded call by call so tests can assert the exact
// sequence, and given a desktop meaning where there is no Android.
//
//   JavaBridge& j = platform.java();
//   JavaRef intentClass = j.getClass("android.content.Intent");
//   JavaRef intent = j.newObject(intentClass);
//   j.call(intent, "setAction", j.getStatic(intentClass, "ACTION_SEND"));
//   j.call(intent, "setType", "text/plain");
//   j.call(intent, "putExtra", j.getStatic(intentClass, "EXTRA_TEXT"), "Download ...");
//   JavaValue activity = j.getStatic(j.getClass(JavaBridge::kActivityHostClass),
//   "currentActivity"); j.call(activity, "startActivity", intent);     // desktop: the text goes to
//   the clipboard j.transcript();   // {"getClass(\"android.content.Intent\") -> #1",
//   "newObject(#1) -> #2", ...}
//
// What the model knows:
// - class android.content.Intent: static string fields ACTION_SEND, ACTION_VIEW, ACTION_CHOOSER,
//   EXTRA_TEXT, EXTRA_SUBJECT, EXTRA_TITLE, EXTRA_INTENT (their framework values); a no-argument
//   constructor and one taking the action; methods setAction, setType, putExtra(name, value),
//   which return the intent itself, and getAction, getType, getStringExtra(name); the static
//   method createChooser(intent, title), called on the class handle, which wraps the intent in
//   an ACTION_CHOOSER intent.
// - kActivityHostClass: the static object field currentActivity, whose startActivity(intent)
//   hands the intent (unwrapped from a chooser) to the activity starter (setActivityStarter).
// Rules: nothing throws. An unknown class, field or method, a null or stale handle or a wrong
// argument is recorded like any call, returns an empty value and writes one log line
// "java bridge: ...": on the phone such a call fails and the game examines no result.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ft {

class LogHub;

// A class or object handle; id 0 is null.
struct JavaRef {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const JavaRef&) const = default;
};

// What a field read or a method call gives back; std::monostate is "nothing" (void or failure).
using JavaValue = std::variant<std::monostate, std::string, int, JavaRef>;
// Arguments: strings, ints or handles (a JavaValue may be passed straight through).
struct JavaArg {
  JavaValue v;
  JavaArg(const char* s) : v(std::string(s)) {}
  JavaArg(std::string s) : v(std::move(s)) {}
  JavaArg(int i) : v(i) {}
  JavaArg(JavaRef r) : v(r) {}
  JavaArg(JavaValue val) : v(std::move(val)) {}
};

// Readable form used in transcripts: "text" quoted, ints bare, handles #N, nothing as "null".
std::string describeJava(const JavaValue& v);
// The handle inside a value, or null.
JavaRef asRef(const JavaValue& v);

// An intent as a plain object: action, MIME type and extras by name.
struct JavaIntent {
  std::string action;
  std::string type;
  std::map<std::string, JavaValue> extras;
  // The string extra `name`, or empty.
  std::string stringExtra(const std::string& name) const;
};

struct JavaCall {
  enum class Kind { GetClass, NewObject, GetStatic, Call };
  Kind kind;
  JavaRef target;    // the class or object (null for GetClass)
  std::string name;  // class name, field name or method name; empty for NewObject
  std::vector<JavaValue> args;
  JavaValue result;
  // e.g. call(#2, "putExtra", "android.intent.extra.TEXT", "Download ...") -> #2
  std::string describe() const;
};

class JavaBridge {
 public:
  static constexpr const char* kIntentClass = "android.content.Intent";
  // The engine's class that hosts the game's activity (ours, not a framework class).
  static constexpr const char* kActivityHostClass = "org.fourtrials.engine.GameActivity";
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* ACTION_VIEW = "android.intent.action.VIEW";
  static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
  static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";
  static constexpr const char* EXTRA_INTENT = "android.intent.extra.INTENT";

  // Receives each intent the activity starts (a chooser arrives as the intent it wraps).
  using ActivityStarter = std::function<void(const JavaIntent&)>;

  explicit JavaBridge(LogHub* log = nullptr) : log_(log) {}
  void setLog(LogHub* log) { log_ = log; }
  void setActivityStarter(ActivityStarter s) { starter_ = std::move(s); }

  JavaRef getClass(const std::string& name);
  JavaRef newObject(JavaRef cls, std::vector<JavaArg> args = {});
  JavaRef newObject(const JavaValue& cls, std::vector<JavaArg> args = {}) {
    return newObject(asRef(cls), std::move(args));
  }
  JavaValue getStatic(JavaRef cls, const std::string& field);
  JavaValue getStatic(const JavaValue& cls, const std::string& field) {
    return getStatic(asRef(cls), field);
  }
  // On an object: an instance method. On a class handle: a static method.
  template <class... A>
  JavaValue call(const JavaValue& target, const std::string& method, A&&... args) {
    return callWith(asRef(target), method, {JavaArg(std::forward<A>(args))...});
  }
  template <class... A>
  JavaValue call(JavaRef target, const std::string& method, A&&... args) {
    return callWith(target, method, {JavaArg(std::forward<A>(args))...});
  }
  JavaValue callWith(JavaRef target, const std::string& method, std::vector<JavaArg> args);

  const std::vector<JavaCall>& calls() const { return calls_; }
  std::vector<std::string> transcript() const;
  void clearCalls() { calls_.clear(); }
  // The intent behind a handle, or null (tests inspect what was built).
  const JavaIntent* intent(JavaRef r) const;

 private:
  struct Object {
    enum class Kind { Class, Intent, Activity } kind;
    std::string className;
    JavaIntent intent;
  };
  Object* object(JavaRef r);
  JavaRef add(Object o);
  JavaValue intentMethod(JavaRef self, Object& o, const std::string& method,
                         const std::vector<JavaValue>& args);
  JavaValue intentStatic(const std::string& method, const std::vector<JavaValue>& args);
  void startActivity(const std::vector<JavaValue>& args);
  void fault(const std::string& what);
  JavaValue record(JavaCall c);

  std::map<int, Object> objects_;
  std::map<std::string, JavaRef> classes_;
  JavaRef activity_;
  int nextId_ = 1;
  std::vector<JavaCall> calls_;
  ActivityStarter starter_;
  LogHub* log_;
};

}  // namespace ft
