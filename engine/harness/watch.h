// Watched values for traces: OBJECT.Component.field, OBJECT.active or pref.KEY.
//
//   Watch w = Watch::parse("GameManager.GameManager.timeValue", registry);
//   if (auto changed = w.poll(world)) print(*changed);
//
// A watch reports its first value and then each change once. An object that is
// not in the running scene reads "absent".
#pragma once

#include <optional>
#include <string>

#include "harness/script.h"

namespace ft {

class World;
class TypeRegistry;

class Watch {
 public:
  enum class Kind { Field, Active, Pref };
  // Throws ScriptError for a malformed expression or an unknown component type or field.
  static Watch parse(const std::string& expr, const TypeRegistry& types);
  // Throws ScriptError when no scene of the build has the object (with that component).
  void validate(const SceneCatalog& catalog) const;
  std::string read(World& world) const;
  // The new value when it differs from the last one polled.
  std::optional<std::string> poll(World& world);
  const std::string& expr() const { return expr_; }

 private:
  Kind kind_ = Kind::Field;
  std::string expr_, object_, component_, field_;
  std::optional<std::string> last_;
};

}  // namespace ft
