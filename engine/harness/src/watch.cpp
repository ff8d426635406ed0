/*
 * Turns a text expression into a live reading of the world and reports when that reading changes.
 * parse() fixes the kind of watch and looks up its type, field and key; validate() then checks the
 * names against the scene catalog before a run. During the run value() fetches the raw value, with
 * no value meaning absent, and poll() compares it with the last one before making text. Lookups
 * are cached in the watch and renewed when the world's version counters move.
 */
#include "harness/watch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/world.h"

namespace ft {

namespace {

// As printf's "%.3f" (both round the exact binary value), without its format parsing:
// a moving object's position is formatted every frame.
std::string fixed(float f) {
  // The largest float has 39 digits before the point, so sign, point and three decimals still fit
  // and the conversion result needs no check.
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, static_cast<double>(f), std::chars_format::fixed, 3);
  std::string s(b, r.ptr);
  // For example -0.0004 rounds to "-0.000" and is shown as "0.000".
  if (s == "-0.000") s = "0.000";  // a sign flip in the noise is no change
  return s;
}

template <class... F>
std::string list(F... f) {
  std::string s = "[";
  // The fold runs left to right, so only the first element goes without a separator: 1 and 2.5
  // give "[1.000, 2.500]".
  bool first = true;
  ((s += (first ? "" : ", ") + fixed(f), first = false), ...);
  return s + "]";
}

// The whole text must be consumed: "12" passes, while "", "-1", "3x" and a number too big for
// size_t fail. value() relies on this when it converts a list index.
bool wholeNumber(const std::string& s) {
  size_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

namespace {
// Visitor over the alternatives of a field value. Types without an overload of their own take the
// template and print through toString; an int does too, since the template's exact match beats a
// conversion to float. Arrays recurse through watchText.
struct WatchFormat {
  std::string operator()(float f) const { return fixed(f); }
  std::string operator()(Vec2 v) const { return list(v.x, v.y); }
  std::string operator()(Vec3 v) const { return list(v.x, v.y, v.z); }
  std::string operator()(Color c) const { return list(c.r, c.g, c.b, c.a); }
  std::string operator()(Quat q) const { return list(q.x, q.y, q.z, q.w); }
  std::string operator()(const FieldArray& a) const {
    std::string s = "[";
    for (size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + watchText(a[i]);
    return s + "]";
  }
  std::string operator()(const RefValue& r) const {
    // A reference to a destroyed object reads the same as an empty one.
    if (!r.object || r.object->destroyed()) return "null";
    std::string s = "@" + r.object->name();
    // Copy index 0 is left out: "@Coin" against "@Coin#2".
    if (r.object->copyIndex()) s += "#" + std::to_string(r.object->copyIndex());
    return s;
  }
  template <class X>
  std::string operator()(const X& other) const {
    return toString(FieldValue(other));
  }
};
}  // namespace

std::string watchText(const FieldValue& fv) {
  return std::visit(WatchFormat{}, fv.v);
}

Watch Watch::parse(const std::string& expr, const TypeRegistry& types) {
  Watch w;
  w.expr_ = expr;
  // Throws every time, so the code after each call can rely on the tested condition being false.
  auto bad = [&](const std::string& why) { throw ScriptError("--watch " + expr + ": " + why); };
  const std::string forms =
      "expected OBJECT.Component.field, OBJECT.active, Type.staticField, pref.KEY, time.scale "
      "or count(...)";
  try {
    if (expr.rfind("count(", 0) == 0) {
      if (expr.back() != ')') bad("count(...) needs its closing parenthesis");
      // Drops the 6 characters of "count(" and the final parenthesis: "count(tag:Foe)" has 14
      // characters, and the 7 from index 6 are "tag:Foe".
      std::string in = expr.substr(6, expr.size() - 7);
      w.kind_ = Kind::Count;
      if (in.rfind("active ", 0) == 0) {
        w.activeOnly_ = true;
        in = in.substr(7);
      }
      if (in.rfind("tag:", 0) == 0) {
        w.byTag_ = true;
        in = in.substr(4);
      }
      // Also catches "count()" and "count(active )", which leave nothing to look for.
      if (in.empty() || in.find_first_of(" ()") != std::string::npos)
        bad("expected count(NAME), count(tag:TAG) or count(active tag:TAG)");
      w.field_ = in;
      return w;
    }
    // The object part may hold a path and copy numbers, never a dot: split at dots.
    std::string head, rest;
    auto d1 = expr.find('.');
    if (d1 == std::string::npos || d1 == 0 || d1 + 1 >= expr.size()) bad(forms);
    head = expr.substr(0, d1);
    rest = expr.substr(d1 + 1);
    // Tested before any type lookup, so "pref" and "time" are reserved as first words. Only the
    // first dot splits here: "pref.a.b" reads the key "a.b".
    if (head == "pref") {
      w.kind_ = Kind::Pref;
      w.field_ = rest;
      return w;
    }
    if (head == "time") {
      if (rest != "scale") bad("the time watch is time.scale");
      w.kind_ = Kind::TimeScale;
      return w;
    }
    auto d2 = rest.find('.');
    if (d2 == std::string::npos) {
      // With a single dot, "active" means an object's state and wins over a static field of that
      // name.
      if (rest == "active") {
        w.kind_ = Kind::Active;
        w.object_ = ObjectName::parse(head);
        return w;
      }
      const TypeInfo* t = types.find(head);
      if (!t) bad("'" + head + "' is not a registered type (for Type.staticField), " + forms);
      w.static_ = t->staticField(rest);
      if (!w.static_) bad("type '" + head + "' has no registered static field '" + rest + "'");
      w.kind_ = Kind::Static;
      w.component_ = head;
      w.field_ = rest;
      return w;
    }
    if (d2 == 0 || d2 + 1 >= rest.size()) bad(forms);
    w.object_ = ObjectName::parse(head);
    w.component_ = rest.substr(0, d2);
    // Everything after the second dot belongs to the field, so a key in brackets may itself
    // contain dots.
    w.field_ = rest.substr(d2 + 1);
    if (auto b = w.field_.find('['); b != std::string::npos) {
      // The second test demands at least one character between the brackets: for "hp[]" b is 2 and
      // 4 > 3 fails it, while "hp[0]" gives 4 > 4 and passes with key "0".
      if (w.field_.back() != ']' || b + 2 > w.field_.size() - 1) bad("a key is written field[KEY]");
      w.key_ = w.field_.substr(b + 1, w.field_.size() - b - 2);
      w.field_ = w.field_.substr(0, b);
    }
    // The pointer is kept and used by later reads, so the registry's entry must outlive the watch.
    w.type_ = types.find(w.component_);
    if (!w.type_) bad("unknown component type '" + w.component_ + "'");
    w.info_ = w.type_->readable(w.field_);
    if (!w.info_) bad("component '" + w.component_ + "' has no field '" + w.field_ + "'");
    // A field with its own accessor takes any text as key and may supply a default. Other fields
    // take a key only if they are arrays, and then as an index; without one the whole array is
    // watched.
    if (w.info_->at) {
      if (w.key_.empty()) w.key_ = w.info_->defaultKey;
      if (w.key_.empty()) bad("'" + w.field_ + "' needs a key: " + w.field_ + "[NAME]");
    } else if (!w.key_.empty()) {
      if (w.info_->type.kind != FieldKind::Array)
        bad("'" + w.field_ + "' is not a list and takes no [KEY]");
      if (!wholeNumber(w.key_)) bad("a list index is a whole number, not '" + w.key_ + "'");
    }
  } catch (const ScriptError& e) {
    std::string m = e.what();
    // Errors raised by bad() already carry the prefix and pass through; others, such as those from
    // ObjectName::parse, get it here.
    if (m.rfind("--watch", 0) == 0) throw;
    bad(m);
  }
  return w;
}

void Watch::validate(const SceneCatalog& catalog) const {
  if (kind_ == Kind::Count) {
    // Only names are checked; a tag is accepted as written.
    if (!byTag_ && !catalog.find(field_))
      throw ScriptError("--watch " + expr_ + ": unknown object '" + field_ +
                        "' (in no scene of the build)");
    return;
  }
  // Preference, time scale and static watches have no object, and parse() has already settled
  // them.
  if (!object_) return;
  try {
    object_->validate(catalog);
  } catch (const ScriptError& e) {
    throw ScriptError("--watch " + expr_ + ": " + e.what());
  }
  if (kind_ != Kind::Field || component_ == "Transform") return;
  const auto noComponent = [&] {
    return ScriptError("--watch " + expr_ + ": object '" + object_->leafName() +
                       "' has no component '" + component_ + "'");
  };
  // A catalog without nodes is searched by the leaf name alone, and its key values are not
  // checked.
  if (catalog.nodes.empty()) {
    const SceneCatalog::Object* o = catalog.find(object_->leafName());
    if (std::find(o->components.begin(), o->components.end(), component_) == o->components.end())
      throw noComponent();
    return;
  }
  // The objects the name may end at, and the scene values of their component.
  std::vector<const SceneCatalog::Node::Component*> comps;
  // A name can fit several nodes; one with the component is enough.
  for (const SceneCatalog::Node* n : object_->candidates(catalog))
    if (const auto* c = n->component(component_)) comps.push_back(c);
  if (comps.empty()) throw noComponent();
  if (!info_->keys) return;
  std::vector<std::string> known;
  for (const auto* c : comps) {
    auto keys = info_->keys([c](std::string_view f) { return c->value(f); });
    if (!keys) return;  // one of them cannot tell before the run
    // One candidate that knows the key is enough. The merged list serves only the error text: keys
    // a, b and b, c are shown as "a, b, c".
    if (std::find(keys->begin(), keys->end(), key_) != keys->end()) return;
    for (std::string& k : *keys)
      if (std::find(known.begin(), known.end(), k) == known.end()) known.push_back(std::move(k));
  }
  std::string list;
  for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
  throw ScriptError("--watch " + expr_ + ": " + component_ + "." + field_ + " has no key '" + key_ +
                    "' on '" + object_->text() + "' (its keys: " + (list.empty() ? "none" : list) +
                    ")");
}

std::optional<FieldValue> Watch::value(World& world) const {
  switch (kind_) {
    case Kind::Pref:
      // Keeps a missing preference apart from a stored 0.
      if (!world.prefs().hasKey(field_)) return std::nullopt;
      return FieldValue(world.prefs().getInt(field_));
    case Kind::TimeScale:
      return FieldValue(world.time().timeScale);
    case Kind::Static:
      return static_->get();
    case Kind::Count: {
      const uint64_t layout = world.layoutVersion(), activity = world.activityVersion();
      // The kept object pointers are used only for the same world at the same layout version;
      // otherwise the list is rebuilt.
      if (countWorld_ != &world || countLayout_ != layout) {
        // Names and tags change only with the layout: the matching objects are kept, and
        // an activity change walks those alone.
        matches_.clear();
        world.forEachObject([&](const GameObject& o) {
          if (byTag_ ? o.tag() == field_ : o.name() == field_) matches_.push_back(&o);
        });
        countWorld_ = &world;
        countLayout_ = layout;
        // Any value other than the current one forces the recount below; at 0 the unsigned
        // subtraction wraps and still differs.
        countActivity_ = activity - 1;
      }
      if (!activeOnly_) return FieldValue(static_cast<int>(matches_.size()));
      if (countActivity_ != activity) {
        count_ = static_cast<int>(
            std::count_if(matches_.begin(), matches_.end(),
                          [](const GameObject* o) { return o->activeInHierarchy(); }));
        countActivity_ = activity;
      }
      return FieldValue(count_);
    }
    case Kind::Active: {
      GameObject* o = object_->resolve(world);
      if (!o) return std::nullopt;
      return FieldValue(o->activeInHierarchy());
    }
    case Kind::Field:
      break;
  }
  GameObject* o = object_->resolve(world);
  if (!o) return std::nullopt;
  // The component too is looked up again only when the layout changed.
  if (o != componentOf_ || componentLayout_ != world.layoutVersion() || !component_cache_) {
    component_cache_ = type_->findOn ? type_->findOn(*o) : nullptr;
    componentOf_ = o;
    componentLayout_ = world.layoutVersion();
  }
  Component* c = component_cache_.get();
  if (!c) return std::nullopt;
  if (info_->at) return info_->at(*c, key_);
  FieldValue v = info_->get(*c);
  if (key_.empty()) return v;
  const auto* a = std::get_if<FieldArray>(&v.v);
  size_t i = std::stoul(key_);
  // An index past the end is absent, not an error: [3] on a list of three starts to read once a
  // fourth element exists.
  if (!a || i >= a->size()) return std::nullopt;
  return (*a)[i];
}

// Leaves the state of poll() alone, so a read between two polls hides no change.
std::string Watch::read(World& world) const {
  std::optional<FieldValue> v = value(world);
  return v ? watchText(*v) : "absent";
}

std::optional<std::string> Watch::poll(World& world) {
  std::optional<FieldValue> v = value(world);
  // Most frames change nothing: compare the raw value before formatting it.
  if (polled_ && v == lastRaw_) return std::nullopt;
  polled_ = true;
  lastRaw_ = std::move(v);
  std::string text = lastRaw_ ? watchText(*lastRaw_) : "absent";
  // The raw value can move without showing: 1.0001 to 1.0002 is "1.000" both times. Comparing with
  // the last reported text still catches slow drift, as 1.0006 gives "1.001".
  if (last_ && *last_ == text) return std::nullopt;
  last_ = text;
  return text;
}

}  // namespace ft
