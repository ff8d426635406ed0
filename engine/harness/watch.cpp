/*
 * Turns a watch expression into text that can be compared from one poll to the next. Parsing
 * checks component and field names against the type registry, and validation checks the object
 * against the scene catalog, so bad names throw ScriptError early. Reading looks everything up
 * afresh by name, and polling remembers the last text in order to report changes only.
 */
#include "harness/watch.h"

#include <algorithm>

#include "core/reflect.h"
#include "core/world.h"

namespace ft {

Watch Watch::parse(const std::string& expr, const TypeRegistry& types) {
  Watch w;
  w.expr_ = expr;
  auto bad = [&](const std::string& why) { throw ScriptError("--watch " + expr + ": " + why); };
  auto d1 = expr.find('.');
  // Both sides of the dot must be non-empty: "Head." has its dot at 4 and size 5, so 4 + 1 >= 5
  // rejects it.
  if (d1 == std::string::npos || d1 == 0 || d1 + 1 >= expr.size())
    bad("expected OBJECT.Component.field, OBJECT.active or pref.KEY");
  // Only the first dot splits here, so "pref.a.b" keeps "a.b" as its key.
  std::string head = expr.substr(0, d1), rest = expr.substr(d1 + 1);
  if (head == "pref") {
    w.kind_ = Kind::Pref;
    w.field_ = rest;
    return w;
  }
  w.object_ = head;
  if (rest == "active") {
    w.kind_ = Kind::Active;
    return w;
  }
  auto d2 = rest.find('.');
  if (d2 == std::string::npos || d2 == 0 || d2 + 1 >= rest.size())
    bad("expected OBJECT.Component.field, OBJECT.active or pref.KEY");
  w.component_ = rest.substr(0, d2);
  w.field_ = rest.substr(d2 + 1);
  const TypeInfo* t = types.find(w.component_);
  // bad() always throws, so t is non-null below.
  if (!t) bad("unknown component type '" + w.component_ + "'");
  if (!t->field(w.field_)) bad("component '" + w.component_ + "' has no field '" + w.field_ + "'");
  return w;
}

void Watch::validate(const SceneCatalog& catalog) const {
  if (kind_ == Kind::Pref) return;
  const SceneCatalog::Object* o = catalog.find(object_);
  if (!o)
    throw ScriptError("--watch " + expr_ + ": unknown object '" + object_ +
                      "' (in no scene of the build)");
  if (kind_ == Kind::Field &&
      std::find(o->components.begin(), o->components.end(), component_) == o->components.end())
    throw ScriptError("--watch " + expr_ + ": object '" + object_ + "' has no component '" +
                      component_ + "'");
}

std::string Watch::read(World& world) const {
  if (kind_ == Kind::Pref)
    return world.prefs().hasKey(field_) ? std::to_string(world.prefs().getInt(field_)) : "absent";
  GameObject* o = world.findAny(object_);
  if (!o) return "absent";
  if (kind_ == Kind::Active) return o->activeInHierarchy() ? "true" : "false";
  const TypeInfo* t = world.types().find(component_);
  // A missing component reads "absent" instead of failing, since objects can change during a run.
  Component* c = t && t->findOn ? t->findOn(*o) : nullptr;
  const FieldInfo* f = t ? t->field(field_) : nullptr;
  if (!c || !f) return "absent";
  return toString(f->get(*c));
}

std::optional<std::string> Watch::poll(World& world) {
  std::string v = read(world);
  // last_ starts empty, so the first poll returns a value even when it is "absent".
  if (last_ && *last_ == v) return std::nullopt;
  last_ = v;
  return v;
}

}  // namespace ft
