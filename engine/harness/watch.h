// Watched values for traces (--watch): each prints its first value and then each change.
//
//   OBJECT.Component.field          a field or reading of a registered component;
//   OBJECT.Component.field[KEY]     an array element, an animator parameter or layer
//   OBJECT.active                   whether the object is active in the hierarchy
//   Type.staticField                a registered static field (GameManager.headTime)
//   pref.KEY                        a stored setting
//   time.scale                      the game time scale
//   count(NAME) count(tag:TAG)      live objects of that name or tag; with "active "
//   count(active tag:TAG)           before the name, active ones only
//
// OBJECT is an object name (object_name.h): Head, Doll/Head, Bot#12. Numbers print with
// three decimals, so a slow drift shows as steps, not as noise; an object that is not
// there reads "absent".
//
//   Watch w = Watch::parse("Doll/Head.Transform.localEulerAngles", registry);
//   w.validate(catalog);                       // before the run
//   if (auto changed = w.poll(world)) print(*changed);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/reflect.h"
#include "harness/object_name.h"
#include "harness/script.h"

namespace ft {

class World;
class TypeRegistry;

// The fixed-precision form watches print.
std::string watchText(const FieldValue& v);

class Watch {
 public:
  enum class Kind { Field, Active, Pref, Static, TimeScale, Count };
  // Throws ScriptError for a malformed expression or an unknown type, field or key form.
  static Watch parse(const std::string& expr, const TypeRegistry& types);
  // Throws ScriptError when no scene of the build has the object (with that component).
  void validate(const SceneCatalog& catalog) const;
  std::string read(World& world) const;
  // The new value when its printed form differs from the last one polled.
  std::optional<std::string> poll(World& world);
  const std::string& expr() const { return expr_; }
  Kind kind() const { return kind_; }

 private:
  // The raw value, or nullopt for "absent".
  std::optional<FieldValue> value(World& world) const;
  Kind kind_ = Kind::Field;
  std::string expr_, component_, field_, key_;
  std::optional<ObjectName> object_;
  const TypeInfo* type_ = nullptr;
  const FieldInfo* info_ = nullptr;
  const StaticFieldInfo* static_ = nullptr;
  bool byTag_ = false, activeOnly_ = false;
  // A count keeps the objects of its name or tag until the layout changes (an object
  // made, destroyed, renamed or retagged), and an active count until the activity changes.
  mutable std::vector<const GameObject*> matches_;
  mutable int count_ = 0;
  mutable uint64_t countLayout_ = 0, countActivity_ = 0;
  mutable const World* countWorld_ = nullptr;
  mutable Ref<Component> component_cache_;
  mutable const GameObject* componentOf_ = nullptr;
  mutable uint64_t componentLayout_ = 0;
  std::optional<FieldValue> lastRaw_;
  std::optional<std::string> last_;
  bool polled_ = false;
};

}  // namespace ft
