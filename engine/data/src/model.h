// The validated form of a scene file: what build() turns into objects.
// References are indices into `nodes`, so a document can be built into any World.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/math.h"
#include "core/reflect.h"

namespace ft::data_detail {

inline constexpr int kTransformComp = -2;  // PRef::comp naming the object's Transform

struct PRef {
  int node = -1;  // -1: null reference
  int comp = -1;  // index into the node's comps, kTransformComp, or -1 for the object itself
};

struct PValue;
using PArray = std::vector<PValue>;
struct PValue {
  std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, Quat, PRef, PArray>
      v;
  PValue() = default;
  template <class T>
  PValue(T x) : v(std::move(x)) {}
};

struct PComp {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<std::pair<const FieldInfo*, PValue>> values;
};

struct PNode {
  std::string id, name, tag = "Untagged";
  bool active = true, persistent = false, isTemplate = false;
  int parent = -1;
  Vec3 pos;
  Quat rot;
  Vec3 scale = Vec3::one();
  std::vector<PComp> comps;
};

struct Model {
  std::string sceneName;
  std::vector<PNode> nodes;  // file order: templates, then scene objects
  std::vector<int> order;    // creation order: templates first, parents before children
};

}  // namespace ft::data_detail
