// Component schemas: each type registers its fields and public operations once.
//
//   void registerSpinner(TypeRegistry& r) {
//     r.add<Spinner>("Spinner")
//         .field("speed", &Spinner::speed)
//         .field("target", &Spinner::target, Need::Required)
//         .op("Reverse", &Spinner::Reverse);
//   }
//
// The same schema serves the scene loader, button bindings, delayed calls by name,
// cloning of templates and the inspection used by tests and --watch.
//
// Readings are live values that are not scene data (a source's isPlaying, an animator's
// state per layer): watches and tests read them, the loader and cloning never see them.
// A keyed reading takes `[KEY]` (a parameter name, a layer index). Static fields are
// class-wide values of a behaviour (GameManager.headTime).
//
//   r.add<AudioSource>("AudioSource")
//       .reading<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
//   r.add<GameManager>("GameManager").staticField("headTime", &GameManager::headTime);
// Field types: bool, int, float, std::string, Vec2, Vec3, Color, Quat,
// Ref<GameObject>, Ref<T> for a component type T, and std::vector of any of those;
// Name and NameList (core/name.h) as a string and a list of strings.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "core/game_object.h"
#include "core/math.h"
#include "core/name.h"
#include "core/ref.h"

namespace ft {

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Quat,
  ObjectRef,
  ComponentRef,
  Array
};
const char* fieldKindName(FieldKind k);

struct TypeInfo;

struct FieldType {
  FieldKind kind = FieldKind::Bool;
  FieldKind elem = FieldKind::Bool;        // for arrays
  std::type_index refType = typeid(void);  // for component references (and arrays of them)
};

// A resolved reference: the object, and the component when one was named.
struct RefValue {
  GameObject* object = nullptr;
  Component* component = nullptr;
  bool operator==(const RefValue&) const = default;
};

struct FieldValue;
using FieldArray = std::vector<FieldValue>;
struct FieldValue {
  std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, Quat, RefValue,
               FieldArray>
      v;
  FieldValue() = default;
  template <class T>
  FieldValue(T x) : v(std::move(x)) {}
  bool operator==(const FieldValue& o) const { return v == o.v; }
};
// Human-readable form, used by traces and error messages.
std::string toString(const FieldValue& v);

enum class Need { Optional, Required };

// A component's values as a scene file gives them, by field name (null: not given).
using SceneValues = std::function<const FieldValue*(std::string_view field)>;

struct FieldInfo {
  std::string name;
  FieldType type;
  Need need = Need::Optional;
  std::function<void(Component&, const FieldValue&)> set;  // empty for a read-only reading
  std::function<FieldValue(const Component&)> get;
  // Keyed readings only: the value under a key, nullopt when there is none; and the key
  // used when none is given (empty: one is needed).
  std::function<std::optional<FieldValue>(const Component&, std::string_view)> at;
  std::string defaultKey;
  // Keyed readings whose keys follow from scene data (an animator's parameters from its
  // controller): the keys a component given these scene values will have, or nullopt
  // when that cannot be told before the run. Lets a watch's key be checked up front.
  std::function<std::optional<std::vector<std::string>>(const SceneValues&)> keys;
};

struct StaticFieldInfo {
  std::string name;
  FieldType type;
  std::function<FieldValue()> get;
  std::function<void(const FieldValue&)> set;
};

struct OpInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cpp = typeid(void);
  std::function<Component*(GameObject&)> add;           // adds a new instance to an object
  std::function<Component*(const GameObject&)> findOn;  // first component of this type
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<FieldInfo> readings;
  std::vector<StaticFieldInfo> statics;
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
  // A field or, failing that, a reading.
  const FieldInfo* readable(std::string_view n) const;
  const StaticFieldInfo* staticField(std::string_view n) const;
};

namespace detail {
template <class T>
struct FieldTraits;
#define FT_SIMPLE_FIELD(T, K)                                                         \
  template <>                                                                         \
  struct FieldTraits<T> {                                                             \
    static FieldType type() { return {FieldKind::K, FieldKind::Bool, typeid(void)}; } \
    static void set(T& m, const FieldValue& v) { m = std::get<T>(v.v); }              \
    static FieldValue get(const T& m) { return FieldValue(m); }                       \
  };
FT_SIMPLE_FIELD(bool, Bool)
FT_SIMPLE_FIELD(int, Int)
FT_SIMPLE_FIELD(float, Float)
FT_SIMPLE_FIELD(std::string, String)
FT_SIMPLE_FIELD(Vec2, Vec2)
FT_SIMPLE_FIELD(Vec3, Vec3)
FT_SIMPLE_FIELD(Color, Color)
FT_SIMPLE_FIELD(Quat, Quat)
#undef FT_SIMPLE_FIELD
// Shared names read and written as text.
template <>
struct FieldTraits<Name> {
  static FieldType type() { return {FieldKind::String, FieldKind::Bool, typeid(void)}; }
  static void set(Name& m, const FieldValue& v) { m = Name(std::get<std::string>(v.v)); }
  static FieldValue get(const Name& m) { return FieldValue(m.str()); }
};
template <>
struct FieldTraits<NameList> {
  static FieldType type() { return {FieldKind::Array, FieldKind::String, typeid(void)}; }
  static void set(NameList& m, const FieldValue& v) {
    const auto& a = std::get<FieldArray>(v.v);
    std::vector<std::string> names;
    names.reserve(a.size());
    for (const auto& x : a) names.push_back(std::get<std::string>(x.v));
    m = names;
  }
  static FieldValue get(const NameList& m) {
    FieldArray a;
    a.reserve(m.size());
    for (Name n : m) a.push_back(FieldValue(n.str()));
    return FieldValue(std::move(a));
  }
};
template <>
struct FieldTraits<Ref<GameObject>> {
  static FieldType type() { return {FieldKind::ObjectRef, FieldKind::Bool, typeid(void)}; }
  static void set(Ref<GameObject>& m, const FieldValue& v) { m = std::get<RefValue>(v.v).object; }
  static FieldValue get(const Ref<GameObject>& m) { return FieldValue(RefValue{m.get(), nullptr}); }
};
template <class T>
struct FieldTraits<Ref<T>> {
  static FieldType type() { return {FieldKind::ComponentRef, FieldKind::Bool, typeid(T)}; }
  static void set(Ref<T>& m, const FieldValue& v) {
    const RefValue& r = std::get<RefValue>(v.v);
    if (r.component)
      m = dynamic_cast<T*>(r.component);
    else if (r.object)
      m = r.object->getComponent<T>();
    else
      m = nullptr;
  }
  static FieldValue get(const Ref<T>& m) {
    T* p = m.get();
    return FieldValue(RefValue{p ? &p->gameObject() : nullptr, p});
  }
};
template <class E>
struct FieldTraits<std::vector<E>> {
  static FieldType type() {
    FieldType e = FieldTraits<E>::type();
    return {FieldKind::Array, e.kind, e.refType};
  }
  static void set(std::vector<E>& m, const FieldValue& v) {
    const auto& a = std::get<FieldArray>(v.v);
    m.clear();
    m.reserve(a.size());
    for (const auto& x : a) {
      E e{};
      FieldTraits<E>::set(e, x);
      m.push_back(std::move(e));
    }
  }
  static FieldValue get(const std::vector<E>& m) {
    FieldArray a;
    a.reserve(m.size());
    for (const auto& e : m) a.push_back(FieldTraits<E>::get(e));
    return FieldValue(std::move(a));
  }
};
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}
  template <class C, class M>
  TypeBuilder& field(std::string name, M C::*member, Need need = Need::Optional) {
    using Tr = detail::FieldTraits<M>;
    t_.fields.push_back(FieldInfo{
        std::move(name),
        Tr::type(),
        need,
        [member](Component& c, const FieldValue& v) { Tr::set(static_cast<T&>(c).*member, v); },
        [member](const Component& c) { return Tr::get(static_cast<const T&>(c).*member); },
        nullptr,
        {},
        nullptr});
    return *this;
  }
  // A field reached through accessors instead of a member.
  template <class V>
  TypeBuilder& property(std::string name, std::function<V(const T&)> get,
                        std::function<void(T&, V)> set) {
    using Tr = detail::FieldTraits<V>;
    t_.fields.push_back(
        FieldInfo{std::move(name),
                  Tr::type(),
                  Need::Optional,
                  [set](Component& c, const FieldValue& v) {
                    V x{};
                    Tr::set(x, v);
                    set(static_cast<T&>(c), x);
                  },
                  [get](const Component& c) { return Tr::get(get(static_cast<const T&>(c))); },
                  nullptr,
                  {},
                  nullptr});
    return *this;
  }
  template <class V>
  TypeBuilder& reading(std::string name, std::function<V(const T&)> get) {
    using Tr = detail::FieldTraits<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Tr::type();
    f.get = [get](const Component& c) { return Tr::get(get(static_cast<const T&>(c))); };
    t_.readings.push_back(std::move(f));
    return *this;
  }
  // Values under a key; `V` is the type of one value.
  template <class V>
  TypeBuilder& keyedReading(std::string name,
                            std::function<std::optional<V>(const T&, std::string_view)> at,
                            std::string defaultKey = {}) {
    using Tr = detail::FieldTraits<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Tr::type();
    f.at = [at](const Component& c, std::string_view key) -> std::optional<FieldValue> {
      std::optional<V> v = at(static_cast<const T&>(c), key);
      if (!v) return std::nullopt;
      return Tr::get(*v);
    };
    f.defaultKey = std::move(defaultKey);
    t_.readings.push_back(std::move(f));
    return *this;
  }
  // The keys of the keyed reading `name` from the component's scene values (FieldInfo::keys).
  TypeBuilder& keys(std::string_view name,
                    std::function<std::optional<std::vector<std::string>>(const SceneValues&)> f) {
    for (FieldInfo& r : t_.readings)
      if (r.name == name) r.keys = f;
    return *this;
  }
  template <class V>
  TypeBuilder& staticField(std::string name, V* p) {
    using Tr = detail::FieldTraits<V>;
    t_.statics.push_back(StaticFieldInfo{std::move(name), Tr::type(), [p] { return Tr::get(*p); },
                                         [p](const FieldValue& v) { Tr::set(*p, v); }});
    return *this;
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)()) {
    t_.ops.push_back(OpInfo{std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& noFactory() {
    t_.add = nullptr;
    return *this;
  }
  // Fields and operations of a registered base type.
  TypeBuilder& inherits(const TypeInfo& base) {
    t_.fields.insert(t_.fields.begin(), base.fields.begin(), base.fields.end());
    t_.ops.insert(t_.ops.begin(), base.ops.begin(), base.ops.end());
    t_.readings.insert(t_.readings.begin(), base.readings.begin(), base.readings.end());
    return *this;
  }

 private:
  TypeInfo& t_;
};

class TypeRegistry {
 public:
  // The registry the loader and the runtime use; filled by explicit register calls.
  static TypeRegistry& global();

  template <class T>
  TypeBuilder<T> add(std::string name) {
    auto t = std::make_unique<TypeInfo>();
    t->name = name;
    t->cpp = typeid(T);
    if constexpr (std::is_default_constructible_v<T>)
      t->add = [](GameObject& o) -> Component* { return o.addComponent<T>(); };
    t->findOn = [](const GameObject& o) -> Component* { return o.getComponent<T>(); };
    TypeInfo& ref = *t;
    if (auto it = byName_.find(name); it != byName_.end()) {
      // Registering twice replaces (register functions may run more than once).
      *it->second = std::move(*t);
      return TypeBuilder<T>(*it->second);
    }
    byType_[typeid(T)] = &ref;
    byName_[name] = &ref;
    owned_.push_back(std::move(t));
    return TypeBuilder<T>(ref);
  }
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* of(std::type_index t) const;
  const TypeInfo* of(const Component& c) const { return of(typeid(c)); }
  template <class T>
  const TypeInfo* of() const {
    return of(typeid(T));
  }
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::vector<std::unique_ptr<TypeInfo>> owned_;
};

// Registers the core's own component types (Transform).
void registerCoreTypes(TypeRegistry& r);

}  // namespace ft
