/*
 * Turns a checked Model into what callers need: const queries that list its objects, and build,
 * which creates them in a World. The queries walk m_->nodes and need no World, so references come
 * out empty there. build works in two passes over the same nodes: first it makes objects and
 * components and records them in Made, then it sets field values, with the model's node and
 * component indexes turned into pointers through Made.
 */
#include "core/world.h"
#include "data/scene_loader.h"
#include "model.h"

namespace ft {

using data_detail::kTransformComp;
using data_detail::PArray;
using data_detail::PRef;
using data_detail::PValue;

SceneDocument::SceneDocument(std::unique_ptr<data_detail::Model> m) : m_(std::move(m)) {}
// Defined where model.h is included, because unique_ptr needs the complete Model to delete it.
SceneDocument::~SceneDocument() = default;

const std::string& SceneDocument::sceneName() const {
  return m_->sceneName;
}

std::vector<std::string> SceneDocument::objectNames() const {
  std::vector<std::string> out;
  for (const auto& n : m_->nodes)
    if (!n.isTemplate) out.push_back(n.name);
  return out;
}

std::vector<std::pair<std::string, std::vector<std::string>>> SceneDocument::templateObjects()
    const {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const auto& n : m_->nodes) {
    if (!n.isTemplate) continue;
    std::vector<std::string> types;
    for (const auto& c : n.comps) types.push_back(c.type->name);
    out.emplace_back(n.name, std::move(types));
  }
  return out;
}

// The first scene object with this name wins, in node order. An unknown name and an object without
// components both give an empty list.
std::vector<std::string> SceneDocument::componentTypesOf(const std::string& objectName) const {
  std::vector<std::string> out;
  for (const auto& n : m_->nodes)
    if (!n.isTemplate && n.name == objectName) {
      for (const auto& c : n.comps) out.push_back(c.type->name);
      break;
    }
  return out;
}

namespace {
// A scene value without the objects it may refer to.
FieldValue plainValue(const PValue& p) {
  // Arrays recurse and keep their length: an array of two references becomes an array of two empty
  // RefValues.
  return std::visit(
      [](const auto& x) -> FieldValue {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<X, PRef>)
          return FieldValue(RefValue{});
        else if constexpr (std::is_same_v<X, PArray>) {
          FieldArray out;
          for (const auto& e : x) out.push_back(plainValue(e));
          return FieldValue(std::move(out));
        } else
          return FieldValue(x);
      },
      p.v);
}
}  // namespace

std::vector<SceneOutlineNode> SceneDocument::outline() const {
  std::vector<SceneOutlineNode> out;
  out.reserve(m_->nodes.size());
  // No node is skipped, templates included, so n.parent still indexes the matching entry of the
  // returned list.
  for (const auto& n : m_->nodes) {
    SceneOutlineNode o{n.name, n.parent, n.isTemplate, {}};
    for (const auto& c : n.comps) {
      SceneOutlineNode::Component oc{c.type->name, {}};
      for (const auto& [f, v] : c.values) oc.values.emplace_back(f->name, plainValue(v));
      o.components.push_back(std::move(oc));
    }
    out.push_back(std::move(o));
  }
  return out;
}

namespace {
// Both vectors are indexed by model node, not by creation order; comps[i][k] is the component made
// from nodes[i].comps[k].
struct Made {
  std::vector<GameObject*> objects;
  std::vector<std::vector<Component*>> comps;
};

FieldValue toField(const PValue& p, const Made& made);

struct ToField {
  const Made& m;
  FieldValue operator()(std::monostate) const { return {}; }
  FieldValue operator()(const PRef& r) const {
    if (r.node < 0) return FieldValue(RefValue{});
    GameObject* o = m.objects[r.node];
    // Stays null when the reference is to the object itself. kTransformComp is tested first
    // because the transform is not looked up in m.comps.
    Component* c = nullptr;
    if (r.comp == kTransformComp)
      c = &o->transform();
    else if (r.comp >= 0)
      c = m.comps[r.node][r.comp];
    return FieldValue(RefValue{o, c});
  }
  FieldValue operator()(const PArray& a) const {
    FieldArray out;
    out.reserve(a.size());
    for (const auto& e : a) out.push_back(toField(e, m));
    return FieldValue(std::move(out));
  }
  template <class T>
  FieldValue operator()(const T& x) const {
    return FieldValue(x);
  }
};

FieldValue toField(const PValue& p, const Made& made) {
  return std::visit(ToField{made}, p.v);
}
}  // namespace

void SceneDocument::build(World& world) {
  const auto& nodes = m_->nodes;
  Made made;
  made.objects.assign(nodes.size(), nullptr);
  made.comps.resize(nodes.size());
  // One batch of our own (it nests in the world's): nothing wakes before all is wired.
  world.beginConstruction();
  // The order must put a parent before its children: the parent's slot is dereferenced here and is
  // null until the parent is made.
  for (int i : m_->order) {
    const auto& n = nodes[i];
    Transform* parent = n.parent >= 0 ? &made.objects[n.parent]->transform() : nullptr;
    GameObject& o =
        n.isTemplate ? world.createTemplate(n.name, parent) : world.createObject(n.name, parent);
    made.objects[i] = &o;
    o.setTag(n.tag);
    o.setActive(n.active);
    o.transform().setLocalPosition(n.pos);
    o.transform().setLocalRotation(n.rot);
    o.transform().setLocalScale(n.scale);
    for (const auto& c : n.comps) {
      Component* comp = c.type->add(o);
      comp->setEnabled(c.enabled);
      made.comps[i].push_back(comp);
    }
  }
  // Values wait for a second pass because a reference may point to a node made later: a field on
  // the first object may name a component of the last.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const auto& n = nodes[i];
    for (size_t k = 0; k < n.comps.size(); ++k)
      for (const auto& [f, v] : n.comps[k].values) f->set(*made.comps[i][k], toField(v, made));
    if (n.persistent && !n.isTemplate) world.dontDestroyOnLoad(*made.objects[i]);
  }
  world.endConstruction();
}

}  // namespace ft
