/*
 * Turns an object name such as "Doll/Head" or "Bot#3" into steps, checks the steps against the
 * scene catalog, and finds the matching live object in a World. A slash means anywhere below, not
 * just a direct child, in both the catalog check and the live search.
 */
#include "harness/object_name.h"

#include <algorithm>
#include <charconv>

#include "core/world.h"

namespace ft {

ObjectName ObjectName::parse(const std::string& text) {
  ObjectName s;
  s.text_ = text;
  size_t from = 0;
  for (;;) {
    size_t slash = text.find('/', from);
    std::string part =
        text.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    Step st;
    size_t hash = part.find('#');
    st.name = part.substr(0, hash);
    if (st.name.empty()) throw ScriptError("empty object name in '" + text + "'");
    if (hash != std::string::npos) {
      std::string n = part.substr(hash + 1);
      // "Bot#3" gives name Bot and copy 3. Copy 0 is refused because matches() takes 0 to mean any
      // copy.
      auto r = std::from_chars(n.data(), n.data() + n.size(), st.copy);
      if (r.ec != std::errc() || r.ptr != n.data() + n.size() || st.copy == 0)
        throw ScriptError("copy number '" + n + "' in '" + text +
                          "' is not a whole number 1 or more");
    }
    s.steps_.push_back(std::move(st));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return s;
}

void ObjectName::validate(const SceneCatalog& catalog) const {
  for (const Step& st : steps_)
    if (!catalog.find(st.name))
      throw ScriptError("unknown object '" + st.name + "' (in no scene of the build)");
  // Placement is checked only for a path of two or more steps, and only if the catalog has a node
  // tree; otherwise known names are enough.
  if (steps_.size() < 2 || catalog.nodes.empty() || !candidates(catalog).empty()) return;
  std::string path;
  for (size_t i = 0; i + 1 < steps_.size(); ++i) path += (i ? "/" : "") + steps_[i].name;
  throw ScriptError("no object '" + steps_.back().name + "' below '" + path +
                    "' in any scene of the build");
}

std::vector<const SceneCatalog::Node*> ObjectName::candidates(const SceneCatalog& catalog) const {
  std::vector<const SceneCatalog::Node*> cur;
  for (size_t i = 0; i < steps_.size(); ++i) {
    std::vector<const SceneCatalog::Node*> next;
    for (const SceneCatalog::Node& n : catalog.nodes) {
      if (n.name != steps_[i].name) continue;
      // Narrows the candidates one step at a time. A template root has no parent in the catalog,
      // so below() could never place it; it is accepted under any ancestor.
      bool placed = i == 0 || n.templateRoot ||
                    std::any_of(cur.begin(), cur.end(),
                                [&](const SceneCatalog::Node* a) { return catalog.below(n, *a); });
      if (placed) next.push_back(&n);
    }
    cur = std::move(next);
  }
  return cur;
}

namespace {

bool matches(const GameObject& o, const ObjectName::Step& st) {
  return !o.destroyed() && o.name() == st.name && (st.copy == 0 || o.copyIndex() == st.copy);
}

// Searches depth first: a child is tested before its own descendants, and those before the next
// sibling.
GameObject* below(const GameObject& from, const ObjectName::Step& st) {
  for (Transform* ch : from.transform().children()) {
    GameObject& c = ch->gameObject();
    if (matches(c, st)) return &c;
    if (GameObject* deeper = below(c, st)) return deeper;
  }
  return nullptr;
}

}  // namespace

GameObject* ObjectName::resolve(World& w) const {
  const uint64_t v = w.layoutVersion();
  // The last answer, a null one included, is reused while the world and its layout version are
  // unchanged.
  if (world_ == &w && version_ == v) return cached_.get();
  GameObject* found = nullptr;
  for (GameObject* o : w.objects()) {
    if (!matches(*o, steps_[0])) continue;
    GameObject* cur = o;
    // If the chain breaks below this object, cur becomes null and the search goes on with the next
    // object matching the first step.
    for (size_t i = 1; cur && i < steps_.size(); ++i) cur = below(*cur, steps_[i]);
    if (cur) {
      found = cur;
      break;
    }
  }
  cached_ = found;
  version_ = v;
  world_ = &w;
  return found;
}

}  // namespace ft
