/*
 * Answers Java-style calls on an intent class and an activity host class with plain C++ objects.
 * Objects are kept in objects_ under integer ids and callers hold JavaRef handles to them.
 * getClass() gives the handle that newObject() and getStatic() work on, callWith() runs methods on
 * the results, and startActivity ends the chain by handing an intent to starter_. These four entry
 * points append to calls_ even when a request is refused; fault() just logs the reason, and the
 * caller gets a null value back.
 */
#include "platform/java_bridge.h"

#include "core/log.h"

namespace ft {

namespace {

const std::map<std::string, std::string, std::less<>>& intentStatics() {
  static const std::map<std::string, std::string, std::less<>> m = {
      {"ACTION_SEND", JavaBridge::ACTION_SEND},       {"ACTION_VIEW", JavaBridge::ACTION_VIEW},
      {"ACTION_CHOOSER", JavaBridge::ACTION_CHOOSER}, {"EXTRA_TEXT", JavaBridge::EXTRA_TEXT},
      {"EXTRA_SUBJECT", JavaBridge::EXTRA_SUBJECT},   {"EXTRA_TITLE", JavaBridge::EXTRA_TITLE},
      {"EXTRA_INTENT", JavaBridge::EXTRA_INTENT},
  };
  return m;
}

const std::string* asString(const JavaValue& v) {
  return std::get_if<std::string>(&v);
}

}  // namespace

// Strings come out quoted but not escaped, integers bare, and objects as their id, such as #7. A
// reference with id 0 reads null, just as an empty value does.
std::string describeJava(const JavaValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* r = std::get_if<JavaRef>(&v)) return r->id ? "#" + std::to_string(r->id) : "null";
  return "null";
}

JavaRef asRef(const JavaValue& v) {
  if (auto* r = std::get_if<JavaRef>(&v)) return *r;
  return {};
}

// A missing extra and one that holds something other than a string both give an empty string.
std::string JavaIntent::stringExtra(const std::string& name) const {
  auto it = extras.find(name);
  if (it == extras.end()) return {};
  const std::string* s = asString(it->second);
  return s ? *s : std::string();
}

std::string JavaCall::describe() const {
  std::string s;
  switch (kind) {
    case Kind::GetClass:
      s = "getClass(\"" + name + "\")";
      break;
    case Kind::NewObject:
      s = "newObject(" + describeJava(target);
      break;
    case Kind::GetStatic:
      s = "getStatic(" + describeJava(target) + ", \"" + name + "\")";
      break;
    case Kind::Call:
      s = "call(" + describeJava(target) + ", \"" + name + "\"";
      break;
  }
  // These two kinds left their bracket open above so that the arguments can follow the target, as
  // in: newObject(#1, "a") -> #2.
  if (kind == Kind::NewObject || kind == Kind::Call) {
    for (const JavaValue& a : args) s += ", " + describeJava(a);
    s += ")";
  }
  // A call with no value gets no arrow. A refused newObject() still returns a JavaRef, so its line
  // ends in "-> null".
  if (!std::holds_alternative<std::monostate>(result)) s += " -> " + describeJava(result);
  return s;
}

std::vector<std::string> JavaBridge::transcript() const {
  std::vector<std::string> t;
  for (const JavaCall& c : calls_) t.push_back(c.describe());
  return t;
}

// Null for an unknown id and also for a class or activity object, so callers can use it as a type
// check.
const JavaIntent* JavaBridge::intent(JavaRef r) const {
  auto it = objects_.find(r.id);
  return it != objects_.end() && it->second.kind == Object::Kind::Intent ? &it->second.intent
                                                                         : nullptr;
}

JavaBridge::Object* JavaBridge::object(JavaRef r) {
  auto it = objects_.find(r.id);
  return it == objects_.end() ? nullptr : &it->second;
}

JavaRef JavaBridge::add(Object o) {
  JavaRef r{nextId_++};
  objects_.emplace(r.id, std::move(o));
  return r;
}

void JavaBridge::fault(const std::string& what) {
  std::string line = "java bridge: " + what;
  if (log_)
    log_->write(line);
  else
    log(line);
}

JavaValue JavaBridge::record(JavaCall c) {
  calls_.push_back(std::move(c));
  // The argument has been moved from by now, so the result is read back from the stored call.
  return calls_.back().result;
}

JavaRef JavaBridge::getClass(const std::string& name) {
  JavaRef r;
  if (name == kIntentClass || name == kActivityHostClass) {
    // Each class gets one object, so asking twice for the same name returns the same reference.
    auto it = classes_.find(name);
    if (it != classes_.end()) {
      r = it->second;
    } else {
      r = add(Object{Object::Kind::Class, name, {}});
      classes_[name] = r;
    }
  } else {
    fault("no class " + name);
  }
  record(JavaCall{JavaCall::Kind::GetClass, {}, name, {}, r});
  return r;
}

JavaRef JavaBridge::newObject(JavaRef cls, std::vector<JavaArg> args) {
  std::vector<JavaValue> values;
  for (JavaArg& a : args) values.push_back(std::move(a.v));
  JavaRef r;
  Object* c = object(cls);
  if (!c || c->kind != Object::Kind::Class) {
    fault("newObject on " + describeJava(cls) + ", which is not a class");
  } else if (c->className != kIntentClass) {
    // Of the two classes getClass() hands out, just the intent class can be instantiated, with no
    // argument or with one string that becomes its action.
    fault("cannot create an object of class " + c->className);
  } else if (values.size() > 1 || (values.size() == 1 && !asString(values[0]))) {
    fault("no such constructor of android.content.Intent");
  } else {
    JavaIntent in;
    if (!values.empty()) in.action = *asString(values[0]);
    r = add(Object{Object::Kind::Intent, kIntentClass, std::move(in)});
  }
  record(JavaCall{JavaCall::Kind::NewObject, cls, {}, std::move(values), r});
  return r;
}

JavaValue JavaBridge::getStatic(JavaRef cls, const std::string& field) {
  JavaValue v;
  Object* c = object(cls);
  if (!c || c->kind != Object::Kind::Class) {
    fault("getStatic " + field + " on " + describeJava(cls) + ", which is not a class");
  } else if (c->className == kIntentClass) {
    auto it = intentStatics().find(field);
    if (it != intentStatics().end())
      v = it->second;
    else
      fault("no static field " + field + " in " + c->className);
  } else if (field == "currentActivity") {
    if (!activity_) activity_ = add(Object{Object::Kind::Activity, kActivityHostClass, {}});
    v = activity_;
  } else {
    fault("no static field " + field + " in " + c->className);
  }
  return record(JavaCall{JavaCall::Kind::GetStatic, cls, field, {}, v});
}

JavaValue JavaBridge::callWith(JavaRef target, const std::string& method,
                               std::vector<JavaArg> args) {
  std::vector<JavaValue> values;
  for (JavaArg& a : args) values.push_back(std::move(a.v));
  JavaValue result;
  // The call is recorded before an activity starts, so the transcript reads in causal order
  // even when the starter looks at it.
  size_t at = calls_.size();
  // The values are copied, not moved, because the method called below still reads them.
  calls_.push_back(JavaCall{JavaCall::Kind::Call, target, method, values, {}});
  Object* o = object(target);
  if (!o) {
    fault("call " + method + " on " + describeJava(target) + ", which is no object");
  } else if (o->kind == Object::Kind::Class && o->className == kIntentClass) {
    result = intentStatic(method, values);
  } else if (o->kind == Object::Kind::Intent) {
    result = intentMethod(target, *o, method, values);
  } else if (o->kind == Object::Kind::Activity && method == "startActivity") {
    startActivity(values);
  } else {
    fault("no method " + method + " on " + describeJava(target));
  }
  // Found again by index: a starter that makes bridge calls appends to calls_, which may move the
  // elements and would leave a reference dangling.
  calls_[at].result = result;
  return result;
}

// The setters and putExtra return the reference they were called on, so calls can be chained on
// one intent. Wrong arguments to them are logged and leave the intent unchanged.
JavaValue JavaBridge::intentMethod(JavaRef self, Object& o, const std::string& method,
                                   const std::vector<JavaValue>& args) {
  JavaIntent& in = o.intent;
  auto oneString = [&]() -> const std::string* {
    return args.size() == 1 ? asString(args[0]) : nullptr;
  };
  if (method == "setAction" || method == "setType") {
    const std::string* s = oneString();
    if (!s) {
      fault(method + " takes one string");
      return {};
    }
    (method == "setAction" ? in.action : in.type) = *s;
    return self;
  }
  if (method == "putExtra") {
    const std::string* name = args.size() == 2 ? asString(args[0]) : nullptr;
    if (!name) {
      fault("putExtra takes a string name and a value");
      return {};
    }
    // A value of any kind is accepted, references included, and an earlier extra of the same name
    // is replaced.
    in.extras[*name] = args[1];
    return self;
  }
  if (method == "getAction" && args.empty()) return in.action;
  if (method == "getType" && args.empty()) return in.type;
  if (method == "getStringExtra") {
    const std::string* name = oneString();
    // count() is tested first because the index operator would add an empty extra for a name that
    // is not there.
    if (name && in.extras.count(*name) && asString(in.extras[*name])) return in.extras[*name];
    return {};
  }
  fault("no method " + method + " on android.content.Intent");
  return {};
}

JavaValue JavaBridge::intentStatic(const std::string& method, const std::vector<JavaValue>& args) {
  if (method == "createChooser" && args.size() == 2 && intent(asRef(args[0]))) {
    JavaIntent chooser;
    chooser.action = ACTION_CHOOSER;
    // The chooser holds a reference and not a copy, so changes made to the wrapped intent
    // afterwards still count when the chooser is started.
    chooser.extras[EXTRA_INTENT] = args[0];
    chooser.extras[EXTRA_TITLE] = args[1];
    return add(Object{Object::Kind::Intent, kIntentClass, std::move(chooser)});
  }
  fault("no static method " + method + " in android.content.Intent");
  return {};
}

void JavaBridge::startActivity(const std::vector<JavaValue>& args) {
  const JavaIntent* in = args.size() == 1 ? intent(asRef(args[0])) : nullptr;
  if (!in) {
    fault("startActivity takes one intent");
    return;
  }
  // The starter gets the wrapped intent in place of the chooser, so the chooser's title does not
  // reach it. One level is unwrapped; a chooser inside a chooser is passed on as it is.
  if (in->action == ACTION_CHOOSER) {
    auto it = in->extras.find(EXTRA_INTENT);
    const JavaIntent* inner = it == in->extras.end() ? nullptr : intent(asRef(it->second));
    if (!inner) {
      fault("chooser without an intent");
      return;
    }
    in = inner;
  }
  JavaIntent copy = *in;  // the starter may make further bridge calls
  // Without a starter nothing opens, but the call is already in the transcript.
  if (starter_) starter_(copy);
}

}  // namespace ft
