// How scripts and watches name an object: a name, a path, a run-time copy.
//
//   Head           the first object named "Head" (active or not), in creation order
//   Doll/Head      an object "Head" below an object "Doll" (at any depth)
//   Bot#12         the twelfth copy of "Bot" made since the scene loaded
//   Bot#12/Head    the "Head" inside that copy
//
// A resolved name is cached until the world's layout changes (an object made, renamed,
// moved in the tree or destroyed, a scene load), so watching it costs a compare a frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ref.h"
#include "harness/script.h"

namespace ft {

class GameObject;
class World;

class ObjectName {
 public:
  struct Step {
    std::string name;
    uint32_t copy = 0;  // 0: any object of that name
  };
  // Throws ScriptError (without a place; the caller adds it) for an empty step or a bad
  // copy number.
  static ObjectName parse(const std::string& text);
  // Throws ScriptError when a step's name is in no scene (or template) of the build, or
  // (for a catalog with nodes) when no scene has the path: a step must sit below the one
  // before it there, unless it is a template's root (its copies go anywhere).
  void validate(const SceneCatalog& catalog) const;
  // The catalog nodes the name may end at.
  std::vector<const SceneCatalog::Node*> candidates(const SceneCatalog& catalog) const;
  // The object now, or null.
  GameObject* resolve(World& w) const;
  const std::string& text() const { return text_; }
  // The name of the last step (the object the name ends at).
  const std::string& leafName() const { return steps_.back().name; }

 private:
  std::string text_;
  std::vector<Step> steps_;
  mutable Ref<GameObject> cached_;
  mutable uint64_t version_ = 0;
  mutable const World* world_ = nullptr;
};

}  // namespace ft
