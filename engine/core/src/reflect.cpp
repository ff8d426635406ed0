/*
 * Describes types at run time: a registry maps a name or a C++ type to its TypeInfo, which is then
 * searched by name for fields, readings, statics and operations. Lookups that find nothing return
 * null, so callers must check. toString() turns a field value into text, choosing the format by
 * the type the variant holds and recursing through arrays.
 */
#include "core/reflect.h"

#include <cstdio>

#include "core/transform.h"

namespace ft {

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Vec2:
      return "vec2";
    case FieldKind::Vec3:
      return "vec3";
    case FieldKind::Color:
      return "color";
    case FieldKind::Quat:
      return "quat";
    case FieldKind::ObjectRef:
      return "object reference";
    case FieldKind::ComponentRef:
      return "component reference";
    case FieldKind::Array:
      return "array";
  }
  // Reached by a value that has no case above.
  return "?";
}

std::string toString(const FieldValue& fv) {
  struct V {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      char b[32];
      // %g keeps six significant digits and drops trailing zeros: 2 prints as 2, 0.5 as 0.5 and
      // 1234567 as 1.23457e+06.
      std::snprintf(b, sizeof b, "%g", static_cast<double>(f));
      return b;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(Vec2 v) const { return "[" + (*this)(v.x) + ", " + (*this)(v.y) + "]"; }
    std::string operator()(Vec3 v) const {
      return "[" + (*this)(v.x) + ", " + (*this)(v.y) + ", " + (*this)(v.z) + "]";
    }
    std::string operator()(Color c) const {
      return "[" + (*this)(c.r) + ", " + (*this)(c.g) + ", " + (*this)(c.b) + ", " + (*this)(c.a) +
             "]";
    }
    std::string operator()(Quat q) const {
      return "[" + (*this)(q.x) + ", " + (*this)(q.y) + ", " + (*this)(q.z) + ", " + (*this)(q.w) +
             "]";
    }
    std::string operator()(const RefValue& r) const {
      // Tests for a destroyed object before using its name, so a stale reference prints as null. A
      // component reference shows its object's name, not the component's.
      return r.object && !r.object->destroyed() ? "@" + r.object->name() : "null";
    }
    std::string operator()(const FieldArray& a) const {
      std::string s = "[";
      for (size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + toString(a[i]);
      return s + "]";
    }
  };
  return std::visit(V{}, fv.v);
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const FieldInfo* TypeInfo::readable(std::string_view n) const {
  // Fields are searched first, so one hides a reading of the same name.
  if (const FieldInfo* f = field(n)) return f;
  for (const auto& f : readings)
    if (f.name == n) return &f;
  return nullptr;
}

const StaticFieldInfo* TypeInfo::staticField(std::string_view n) const {
  for (const auto& f : statics)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  // Built on the first call and the same instance from then on, so worlds that use it share their
  // registrations.
  static TypeRegistry r;
  return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::of(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t);
  return out;
}

}  // namespace ft
