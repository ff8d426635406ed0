/*
 * Turns the text of a scene file and its includes into a Model of plain nodes, throwing
 * SceneLoadError at the first problem. run() drives fixed steps: parse the files, collect the
 * declared ids, make template nodes, copy them for instances, then link parents, convert values
 * and sort. Each step fills tables that later ones read by index. Field values stay as pointers
 * into the parsed JSON until all nodes exist, so a reference may name an object declared further
 * down or in another file.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "preparer.h"

namespace ft::data_detail {

namespace {
constexpr int kMaxDepth = 64;
// Checked twice: against the declarations in the files, and against the nodes after expansion,
// where templates and instance children count too. A small file with many instances can pass the
// first check and fail the second.
constexpr size_t kMaxNodes = 100000;
// Counts the scene file as well, which leaves room for 255 includes.
constexpr size_t kMaxFiles = 256;

// Judges the path by its text alone and never touches the disk. "cars/../a.json" normalises to
// "a.json" and passes, while "cars/../../a.json" becomes "../a.json" and is refused.
bool isSafeInclude(const std::string& s) {
  if (s.empty()) return false;
  std::filesystem::path p(s);
  // Appending a rooted path with operator/ drops the left side, so prefabs/ would be lost when
  // loadIncludes() joins the two.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p.lexically_normal())
    if (part == "..") return false;
  return true;
}

// Takes the kind apart from the field because convert() calls itself for array elements: there k
// is the element's kind while f still describes the whole array.
std::string kindText(FieldKind k, const FieldInfo& f) {
  switch (k) {
    case FieldKind::Vec2:
      return "[x, y]";
    case FieldKind::Vec3:
      return "[x, y, z]";
    case FieldKind::Quat:
      return "Euler degrees [x, y, z]";
    case FieldKind::Color:
      return kJsonColorForm;
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::String:
      return "a string";
    case FieldKind::ObjectRef:
      return "{\"ref\": id} or null";
    case FieldKind::ComponentRef:
      return "{\"ref\": id(, \"component\": type)} or null";
    case FieldKind::Array:
      return std::string("an array of ") + fieldKindName(f.type.elem);
  }
  return "?";
}

// Depth of every entry of a parent forest, in linear time; returns the index of an entry
// whose parent chain loops, or -1.
int forestDepths(const std::vector<int>& parent, std::vector<int>& depth) {
  // -1 means "not known yet"; roots end up at 0.
  depth.assign(parent.size(), -1);
  std::vector<char> onPath(parent.size(), 0);
  std::vector<int> path;
  for (size_t i = 0; i < parent.size(); ++i) {
    path.clear();
    int at = static_cast<int>(i);
    // Climbs until it passes a root or meets an entry whose depth is known, so no entry is climbed
    // through twice. Marks in onPath need no reset: a finished walk gives all its entries a depth,
    // which ends later walks before the mark is looked at.
    while (at >= 0 && depth[at] < 0) {
      // The entry returned is where the walk began, which may only lead into the loop: with
      // parents {1, 2, 1} the answer is 0, though the loop is 1 and 2.
      if (onPath[at]) return static_cast<int>(i);
      onPath[at] = 1;
      path.push_back(at);
      at = parent[at];
    }
    // Unwinds from the top down. For parents {1, 2, -1} the first walk collects 0, 1, 2 and leaves
    // d at -1, so entry 2 gets 0, entry 1 gets 1 and entry 0 gets 2.
    int d = at < 0 ? -1 : depth[at];
    for (auto it = path.rbegin(); it != path.rend(); ++it) depth[*it] = ++d;
  }
  return -1;
}
}  // namespace

// Never returns, and callers rely on that: the code after a failed check uses the value as if the
// check had passed. `at` must point into the JSON of the same `file`, since the line and column
// are looked up in that document.
void Preparer::fail(LoadErrorCode c, int file, std::string objectId, std::string field,
                    std::string detail, const json* at) const {
  LoadError e;
  e.code = c;
  if (file >= 0 && static_cast<size_t>(file) < files_.size()) {
    const File& f = files_[file];
    e.file = f.name;
    if (at && f.parsed) std::tie(e.line, e.column) = f.parsed->where(*at);
  }
  e.objectId = std::move(objectId);
  e.field = std::move(field);
  e.detail = std::move(detail);
  throw SceneLoadError(std::move(e));
}

// ---------------------------------------------------------------- files

void Preparer::parse(std::string_view text, std::string name) {
  // Added before parsing so that the new file is the last entry, which the fail() call below and
  // loadIncludes() both count on.
  files_.push_back(File{std::move(name), {}});
  File& f = files_.back();
  JsonOptions options;
  options.maxDepth = kMaxDepth;
  try {
    f.parsed = std::make_unique<JsonDoc>(text, f.name, options);
  } catch (const JsonError& e) {
    LoadError err;
    // Separates readable JSON that breaks a rule from broken text: deep nesting and repeated keys
    // count as structure, an out-of-range number as a wrong value, the rest as syntax.
    switch (e.fault()) {
      case JsonFault::TooDeep:
      case JsonFault::DuplicateKey:
        err.code = LoadErrorCode::BadStructure;
        break;
      case JsonFault::NumberRange:
        err.code = LoadErrorCode::WrongType;
        break;
      default:
        err.code = LoadErrorCode::Syntax;
    }
    // Filled in by hand because f.parsed is still null here, so fail() could not work out a
    // position; the exception carries it instead.
    err.file = f.name;
    err.line = e.place().line;
    err.column = e.place().column;
    err.field = e.place().field;
    err.detail = e.detail();
    throw SceneLoadError(std::move(err));
  }
  if (!f.doc().is_object())
    fail(LoadErrorCode::BadStructure, static_cast<int>(files_.size()) - 1, "", "",
         "the file must hold a JSON object", &f.doc());
}

void Preparer::loadIncludes() {
  std::vector<std::string> seen;
  // files_ grows inside the loop as includes are read, so includes of includes are reached by the
  // same loop without recursion. An index stays valid through that growth, an iterator might not.
  for (size_t fi = 0; fi < files_.size(); ++fi) {
    // Still in use while parse() appends to files_, so the JSON itself must not move when files_
    // grows.
    const json& doc = files_[fi].doc();
    auto it = doc.find("include");
    if (it == doc.end()) continue;
    int file = static_cast<int>(fi);
    if (!it->is_array())
      fail(LoadErrorCode::WrongType, file, "", "include", "must be a list of prefab files", &*it);
    for (const json& inc : *it) {
      // The string test has to come first, as get_ref on another kind of value is an error in the
      // JSON library.
      if (!inc.is_string() || !isSafeInclude(inc.get_ref<const std::string&>()))
        fail(LoadErrorCode::WrongType, file, "", "include",
             "each entry must be a file name relative to prefabs/ (no '..')", &inc);
      // Normalised so that "a.json" and "x/../a.json" count as one file. Paths start from prefabs/
      // even when the including file lies in a subfolder.
      std::string rel =
          std::filesystem::path(inc.get<std::string>()).lexically_normal().generic_string();
      // An include seen before (diamonds, cycles) is read once.
      if (std::find(seen.begin(), seen.end(), rel) != seen.end()) continue;
      seen.push_back(rel);
      if (files_.size() >= kMaxFiles)
        fail(LoadErrorCode::BadStructure, file, "", "include", "too many included files");
      std::ifstream in(prefabDir_ / rel, std::ios::binary);
      // On some platforms a directory opens as a stream without error and would only fail later as
      // empty text.
      if (!in || std::filesystem::is_directory(prefabDir_ / rel))
        fail(LoadErrorCode::FileNotFound, file, "", "include", "no prefab file prefabs/" + rel,
             &inc);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string text = ss.str();
      parse(text, "prefabs/" + rel);
      const json& idoc = files_.back().doc();
      // "scene" and "objects" are refused here, so scene objects can come only from files_[0].
      for (auto& [k, v] : idoc.items())
        if (k != "include" && k != "prefabs")
          fail(LoadErrorCode::UnknownField, static_cast<int>(files_.size()) - 1, "", k,
               "a prefab file holds only \"include\" and \"prefabs\"", &v);
    }
  }
}

// Fills decls_ and declById_. Prefabs and scene objects share one set of ids, across all files, so
// an id in a "parent" or "prefab" key has a single meaning.
void Preparer::collectDecls() {
  auto take = [&](int file, const char* key, bool prefab) {
    const json& doc = files_[file].doc();
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_array())
      fail(LoadErrorCode::WrongType, file, "", key, "must be a list of objects", &*it);
    for (const json& o : *it) {
      if (!o.is_object())
        fail(LoadErrorCode::BadStructure, file, "", key, "each entry must be an object", &o);
      auto id = o.find("id");
      if (id == o.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
        fail(LoadErrorCode::BadStructure, file, "", "id",
             "every object needs a non-empty string id", &o);
      const std::string& sid = id->get_ref<const std::string&>();
      if (auto d = declById_.find(sid); d != declById_.end())
        fail(LoadErrorCode::DuplicateId, file, sid, "id",
             "id already used in " + files_[decls_[d->second].file].name, &*id);
      for (auto& [k, v] : o.items()) {
        static const char* known[] = {"id",         "name",       "tag",      "active",
                                      "parent",     "position",   "rotation", "scale",
                                      "persistent", "components", "prefab",   "overrides"};
        // The init-capture is needed because a structured binding cannot be captured directly
        // before C++20.
        if (std::none_of(std::begin(known), std::end(known),
                         [&key = k](const char* n) { return key == n; }))
          fail(LoadErrorCode::UnknownField, file, sid, k, "objects have no such key", &v);
      }
      // This keeps expansion to one level: expandInstance() copies template nodes and never has to
      // expand an instance inside a prefab.
      if (prefab && (o.contains("prefab") || o.contains("overrides")))
        fail(LoadErrorCode::BadStructure, file, sid, "prefab",
             "a prefab cannot itself be a prefab instance");
      if (!o.contains("prefab") && o.contains("overrides"))
        fail(LoadErrorCode::BadStructure, file, sid, "overrides",
             "overrides need a \"prefab\" to apply to");
      if (decls_.size() >= kMaxNodes)
        fail(LoadErrorCode::BadStructure, file, sid, "", "too many objects");
      declById_[sid] = static_cast<int>(decls_.size());
      Decl d;
      // A pointer into the parsed file, not a copy, so files_ must keep its documents alive until
      // the values are converted.
      d.obj = &o;
      d.file = file;
      d.id = sid;
      d.prefab = prefab;
      decls_.push_back(std::move(d));
    }
  };
  // Prefabs of included files first, then the scene file's own, then its objects.
  for (size_t fi = 1; fi < files_.size(); ++fi) take(static_cast<int>(fi), "prefabs", true);
  // Position in decls_ becomes position among the nodes, so this order puts the templates before
  // the scene objects in the model.
  take(0, "prefabs", true);
  take(0, "objects", false);
}

// Links prefabs only. A scene object may name an instance child such as "car1/wheel" as its
// parent, and that id does not exist until expansion, so those links wait for
// resolveSceneParents().
void Preparer::linkPrefabParents() {
  for (size_t i = 0; i < decls_.size(); ++i) {
    Decl& d = decls_[i];
    if (!d.prefab) continue;
    auto p = d.obj->find("parent");
    if (p == d.obj->end() || p->is_null()) continue;
    if (!p->is_string()) fail(LoadErrorCode::WrongType, d.file, d.id, "parent", "must be an id");
    auto it = declById_.find(p->get_ref<const std::string&>());
    if (it == declById_.end())
      fail(LoadErrorCode::DanglingReference, d.file, d.id, "parent",
           "no prefab with id '" + p->get<std::string>() + "'");
    if (!decls_[it->second].prefab)
      fail(LoadErrorCode::BadStructure, d.file, d.id, "parent",
           "a prefab's parent must be a prefab, not the scene object '" + it->first + "'");
    d.parent = it->second;
  }
  // Must come before any expansion: the walk in expandInstance() follows children without a check
  // of its own and would not end on a loop.
  std::vector<int> parents(decls_.size()), depth;
  for (size_t i = 0; i < decls_.size(); ++i) parents[i] = decls_[i].parent;
  if (int loop = forestDepths(parents, depth); loop >= 0)
    fail(LoadErrorCode::BadStructure, decls_[loop].file, decls_[loop].id, "parent",
         "the parent chain loops");
  // Going up by index leaves each children list in declaration order, which expandInstance() keeps
  // for the copies.
  for (size_t i = 0; i < decls_.size(); ++i)
    if (decls_[i].parent >= 0) decls_[decls_[i].parent].children.push_back(static_cast<int>(i));
}

// ---------------------------------------------------------------- objects

int Preparer::addNode(PNode n, int file, std::string parentId) {
  // nodes, compSrc_, nodeFile_ and pendingParent_ run in parallel, so each node must add one entry
  // to all four. Adding can move the nodes in memory; callers should hold the returned index and
  // not a reference across a call.
  if (m_->nodes.size() >= kMaxNodes)
    fail(LoadErrorCode::BadStructure, file, n.id, "",
         "too many objects (prefab instances included)");
  int idx = static_cast<int>(m_->nodes.size());
  // Has to run before n is moved into the list, since it still reads n.id. Templates are entered
  // as well, which is how a reference can reach one.
  if (!global_.emplace(n.id, idx).second)
    fail(LoadErrorCode::DuplicateId, file, n.id, "id",
         "id already used (prefab instance children are named '<instance id>/<child path>')");
  m_->nodes.push_back(std::move(n));
  compSrc_.emplace_back();
  nodeFile_.push_back(file);
  pendingParent_.push_back(std::move(parentId));
  return idx;
}

// Writes only the keys that are present, so n's starting values act as defaults: plain ones for a
// new object, the template's for the root of an instance. Returns the parent id still to be
// resolved, or an empty string for none.
std::string Preparer::readObjectKeys(const Decl& d, PNode& n) {
  const json& o = *d.obj;
  auto str = [&](const char* key, std::string& out) {
    if (auto it = o.find(key); it != o.end()) {
      if (!it->is_string())
        fail(LoadErrorCode::WrongType, d.file, d.id, key, "must be a string", &*it);
      out = it->get<std::string>();
    }
  };
  auto flag = [&](const char* key, bool& out) {
    if (auto it = o.find(key); it != o.end()) {
      if (!it->is_boolean())
        fail(LoadErrorCode::WrongType, d.file, d.id, key, "must be true or false", &*it);
      out = it->get<bool>();
    }
  };
  auto vec = [&](const char* key, Vec3& out) {
    if (auto it = o.find(key); it != o.end()) {
      float f[3];
      if (!jsonFloats(*it, f, 3))
        fail(LoadErrorCode::WrongType, d.file, d.id, key, "must be [x, y, z]", &*it);
      out = {f[0], f[1], f[2]};
    }
  };
  // The name is the exception to the defaults: an instance without "name" is called after its own
  // id, not after the prefab.
  n.name = d.id;
  str("name", n.name);
  str("tag", n.tag);
  flag("active", n.active);
  flag("persistent", n.persistent);
  if (d.prefab && n.persistent)
    fail(LoadErrorCode::BadStructure, d.file, d.id, "persistent",
         "prefabs are templates; mark the scene object persistent instead");
  vec("position", n.pos);
  // Guarded so that a missing key keeps the template's rotation; converting the untouched e would
  // overwrite it.
  if (o.contains("rotation")) {
    Vec3 e;
    vec("rotation", e);
    n.rot = Quat::euler(e);
  }
  vec("scale", n.scale);
  if (d.prefab) return {};  // linked by linkPrefabParents
  auto it = o.find("parent");
  if (it == o.end() || it->is_null()) return {};
  // An empty id is refused because an empty string is what this method returns for "no parent".
  if (!it->is_string() || it->get_ref<const std::string&>().empty())
    fail(LoadErrorCode::WrongType, d.file, d.id, "parent", "must be an id", &*it);
  return it->get<std::string>();
}

// Checks types and field names now but leaves the values unconverted, since a reference among them
// may name a node not made yet. The same type may appear more than once in the list.
std::vector<Preparer::CompSrc> Preparer::readComponents(const json& list, int file,
                                                        const std::string& objectId) {
  std::vector<CompSrc> out;
  if (!list.is_array())
    fail(LoadErrorCode::WrongType, file, objectId, "components", "must be a list of components");
  for (const json& c : list) {
    if (!c.is_object())
      fail(LoadErrorCode::BadStructure, file, objectId, "components",
           "each component must be an object with a \"type\"", &c);
    auto t = c.find("type");
    if (t == c.end() || !t->is_string())
      fail(LoadErrorCode::BadStructure, file, objectId, "type",
           "each component needs a \"type\" name", &c);
    const std::string& tn = t->get_ref<const std::string&>();
    const TypeInfo* ti = types_.find(tn);
    if (!ti)
      fail(LoadErrorCode::UnknownComponent, file, objectId, tn, "no component type '" + tn + "'",
           &*t);
    // Registered types without an add function, Transform among them, can be referred to but not
    // listed as components.
    if (!ti->add)
      fail(LoadErrorCode::UnknownComponent, file, objectId, tn,
           "'" + tn + "' cannot be added from a scene file" +
               (tn == "Transform" ? " (use the object's position, rotation and scale)" : ""));
    CompSrc cs{ti, true, {}};
    for (auto& [k, v] : c.items()) {
      if (k == "type") continue;
      // Handled before the field lookup, so a registered field called "enabled" could not be set
      // from a file.
      if (k == "enabled") {
        if (!v.is_boolean())
          fail(LoadErrorCode::WrongType, file, objectId, "enabled", "must be true or false");
        cs.enabled = v.get<bool>();
        continue;
      }
      const FieldInfo* f = ti->field(k);
      if (!f)
        fail(LoadErrorCode::UnknownField, file, objectId, k, tn + " has no field '" + k + "'", &v);
      // The null scope means ids are looked up globally; expandInstance() replaces it in the
      // copies it makes.
      cs.fields.push_back(FieldSrc{f, &v, nullptr, file, objectId});
    }
    out.push_back(std::move(cs));
  }
  return out;
}

// Must finish before makeSceneNodes(), which copies both the nodes and the component lists made
// here.
void Preparer::makeTemplates() {
  for (size_t i = 0; i < decls_.size(); ++i) {
    Decl& d = decls_[i];
    if (!d.prefab) continue;
    PNode n;
    n.id = d.id;
    n.isTemplate = true;
    readObjectKeys(d, n);
    d.node = addNode(std::move(n), d.file, {});
    if (auto c = d.obj->find("components"); c != d.obj->end())
      compSrc_[d.node] = readComponents(*c, d.file, d.id);
  }
  // A second pass, because a prefab may name a parent declared after it, whose node index is
  // unknown during the first.
  for (const Decl& d : decls_)
    if (d.prefab && d.parent >= 0) m_->nodes[d.node].parent = decls_[d.parent].node;
}

void Preparer::makeSceneNodes() {
  for (const Decl& d : decls_) {
    if (d.prefab) continue;
    if (d.obj->contains("prefab")) {
      expandInstance(d);
      continue;
    }
    PNode n;
    n.id = d.id;
    std::string parent = readObjectKeys(d, n);
    int idx = addNode(std::move(n), d.file, std::move(parent));
    if (auto c = d.obj->find("components"); c != d.obj->end())
      compSrc_[idx] = readComponents(*c, d.file, d.id);
  }
}

// Copies the prefab's tree under the instance's id. With instance "car1" and a prefab whose child
// is named "body" and holds "lamp", the ids are "car1", "car1/body" and "car1/body/lamp". Paths
// are made of object names, not of prefab ids.
void Preparer::expandInstance(const Decl& inst) {
  const json& pv = inst.obj->at("prefab");
  if (!pv.is_string())
    fail(LoadErrorCode::WrongType, inst.file, inst.id, "prefab", "must be the id of a prefab");
  auto it = declById_.find(pv.get_ref<const std::string&>());
  if (it == declById_.end() || !decls_[it->second].prefab)
    fail(LoadErrorCode::UnknownPrefab, inst.file, inst.id, "prefab",
         "no prefab with id '" + pv.get<std::string>() + "'");
  // The copied field sources keep a pointer to this scope until resolveValues(), so scopes_ must
  // not move its elements when later instances add theirs.
  Scope& scope = scopes_.emplace_back();
  std::map<std::string, int> paths;
  // Depth first over the prefab's tree; children keep their template order.
  struct Item {
    int decl;
    int parentNode;
    std::string path;
  };
  std::vector<Item> stack{{it->second, -1, ""}};
  while (!stack.empty()) {
    Item item = std::move(stack.back());
    stack.pop_back();
    const Decl& pd = decls_[item.decl];
    // A copy, not a reference: addNode() below appends to the same list and may move it.
    PNode n = m_->nodes[pd.node];
    n.isTemplate = false;
    n.parent = item.parentNode;
    n.id = item.path.empty() ? inst.id : inst.id + "/" + item.path;
    std::string parent;
    // The instance's own keys apply to the root copy alone; children can be changed only through
    // "overrides", and there only in their components.
    if (item.path.empty()) parent = readObjectKeys(inst, n);
    int idx = addNode(std::move(n), inst.file, std::move(parent));
    // Maps the prefab's id to this copy. A reference written inside the prefab thus leads to the
    // matching part of the same instance and not to the template.
    scope[pd.id] = idx;
    if (!paths.emplace(item.path, idx).second)
      fail(LoadErrorCode::DuplicateId, inst.file, inst.id, "prefab",
           "two children of prefab '" + pv.get<std::string>() + "' share the path '" + item.path +
               "'");
    compSrc_[idx] = compSrc_[pd.node];
    // Only the copies get the scope. The template's own sources keep none, so its references go on
    // pointing at templates.
    for (CompSrc& cs : compSrc_[idx])
      for (FieldSrc& fs : cs.fields) fs.scope = &scope;
    // Pushed in reverse because the stack hands back the last entry first, so the children come
    // out in declaration order.
    for (auto ch = pd.children.rbegin(); ch != pd.children.rend(); ++ch) {
      const std::string& nm = m_->nodes[decls_[*ch].node].name;
      stack.push_back({*ch, idx, item.path.empty() ? nm : item.path + "/" + nm});
    }
  }
  // Overrides go first, so they can reach only components the prefab has. Components added by the
  // instance follow at the end of the root's list and look up ids globally.
  applyOverrides(inst, paths);
  if (auto c = inst.obj->find("components"); c != inst.obj->end()) {
    auto extra = readComponents(*c, inst.file, inst.id);
    auto& root = compSrc_[paths.at("")];
    for (auto& e : extra) root.push_back(std::move(e));
  }
}

// Edits the copied component lists in place, before any value is converted. The path "" stands for
// the instance's root.
void Preparer::applyOverrides(const Decl& inst, const std::map<std::string, int>& paths) {
  auto ov = inst.obj->find("overrides");
  if (ov == inst.obj->end()) return;
  if (!ov->is_object())
    fail(LoadErrorCode::WrongType, inst.file, inst.id, "overrides",
         "must map child paths to {\"Type\": {\"field\": value}}");
  for (auto& [path, byType] : ov->items()) {
    auto p = paths.find(path);
    if (p == paths.end())
      fail(LoadErrorCode::BadOverride, inst.file, inst.id, path,
           "the prefab has no child at path '" + path + "'");
    if (!byType.is_object())
      fail(LoadErrorCode::BadOverride, inst.file, inst.id, path,
           "must map component types to field values");
    for (auto& [tn, fields] : byType.items()) {
      const TypeInfo* ti = types_.find(tn);
      if (!ti)
        fail(LoadErrorCode::UnknownComponent, inst.file, inst.id, tn,
             "no component type '" + tn + "'");
      auto& comps = compSrc_[p->second];
      // With two components of one type on the object, the first is the one changed.
      auto cs =
          std::find_if(comps.begin(), comps.end(), [&](const CompSrc& c) { return c.type == ti; });
      if (cs == comps.end())
        fail(LoadErrorCode::BadOverride, inst.file, inst.id, tn,
             "the prefab's object at path '" + path + "' has no " + tn);
      if (!fields.is_object())
        fail(LoadErrorCode::BadOverride, inst.file, inst.id, tn, "must map field names to values");
      for (auto& [fn, v] : fields.items()) {
        if (fn == "enabled") {
          if (!v.is_boolean())
            fail(LoadErrorCode::WrongType, inst.file, inst.id, "enabled", "must be true or false");
          cs->enabled = v.get<bool>();
          continue;
        }
        const FieldInfo* f = ti->field(fn);
        if (!f)
          fail(LoadErrorCode::UnknownField, inst.file, inst.id, fn,
               tn + " has no field '" + fn + "'");
        // No scope and the instance's file and id: an id in an override is looked up among all
        // objects, and errors name the instance. To reach its own child, the override writes the
        // full id, such as "car1/body".
        FieldSrc src{f, &v, nullptr, inst.file, inst.id};
        // Replacing the old source keeps one entry per field, so the prefab's value is never
        // converted and cannot clash with the new one.
        auto old = std::find_if(cs->fields.begin(), cs->fields.end(),
                                [&](const FieldSrc& s) { return s.info == f; });
        if (old != cs->fields.end())
          *old = std::move(src);
        else
          cs->fields.push_back(std::move(src));
      }
    }
  }
}

void Preparer::resolveSceneParents() {
  auto& nodes = m_->nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Templates and instance children have nothing pending, since their parent index was set when
    // they were made.
    if (pendingParent_[i].empty()) continue;
    auto it = global_.find(pendingParent_[i]);
    if (it == global_.end())
      fail(LoadErrorCode::DanglingReference, nodeFile_[i], nodes[i].id, "parent",
           "no object with id '" + pendingParent_[i] + "'");
    if (nodes[it->second].isTemplate)
      fail(LoadErrorCode::BadStructure, nodeFile_[i], nodes[i].id, "parent",
           "a scene object's parent must be a scene object, not the prefab '" + it->first + "'");
    nodes[i].parent = it->second;
  }
  // Checked again on the full node list, because new loops can arise here: instance "car1" with
  // parent "car1/body" hangs below its own child. The depths are kept in depth_ for
  // computeOrder().
  std::vector<int> parents(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) parents[i] = nodes[i].parent;
  if (int loop = forestDepths(parents, depth_); loop >= 0)
    fail(LoadErrorCode::BadStructure, nodeFile_[loop], nodes[loop].id, "parent",
         "the parent chain loops");
}

// ---------------------------------------------------------------- values

PRef Preparer::convertRef(FieldKind kind, const FieldInfo& f, const json& v, const FieldSrc& src,
                          const std::string& typeName) {
  // Null passes for the moment; resolveValues() refuses it where the field is required.
  if (v.is_null()) return PRef{};
  auto bad = [&](const std::string& why) {
    fail(LoadErrorCode::WrongType, src.file, src.objectId, f.name,
         typeName + "." + f.name + ": " + why, &v);
  };
  if (!v.is_object()) bad("expected " + kindText(kind, f) + ", got " + jsonKindName(v));
  auto r = v.find("ref");
  if (r == v.end() || !r->is_string()) bad("a reference is {\"ref\": \"id\"}");
  for (auto& [k, x] : v.items())
    if (k != "ref" && k != "component") bad("a reference has no key '" + k + "'");
  const std::string& id = r->get_ref<const std::string&>();
  int node = -1;
  // The instance's own scope wins over the global table. An id it lacks, such as a prefab outside
  // the copied tree, falls through to the global lookup.
  if (src.scope)
    if (auto s = src.scope->find(id); s != src.scope->end()) node = s->second;
  if (node < 0)
    if (auto g = global_.find(id); g != global_.end()) node = g->second;
  if (node < 0)
    fail(LoadErrorCode::DanglingReference, src.file, src.objectId, f.name,
         "no object with id '" + id + "'", &v);
  const PNode& target = m_->nodes[node];
  // Read from the sources, because a node's final comps are filled only when resolveValues() gets
  // to it, which may be later.
  const auto& comps = compSrc_[node];
  auto c = v.find("component");
  if (kind == FieldKind::ObjectRef) {
    if (c != v.end()) bad("an object reference names no component");
    return PRef{node, -1};
  }
  // Null when the field's type is not registered; the type checks below are then skipped.
  const TypeInfo* want = types_.of(f.type.refType);
  if (c != v.end()) {
    if (!c->is_string()) bad("\"component\" must be a type name");
    const std::string& tn = c->get_ref<const std::string&>();
    const TypeInfo* ti = types_.find(tn);
    if (!ti)
      fail(LoadErrorCode::UnknownComponent, src.file, src.objectId, f.name,
           "no component type '" + tn + "'", &v);
    if (want && ti != want) bad("needs a " + want->name + ", not a " + tn);
    // Transform is never in comps, so it gets a marker in place of an index.
    if (ti->cpp == typeid(Transform)) return PRef{node, kTransformComp};
    // The index also fits the finished node, since resolveValues() makes one component per source
    // in the same order. If the target has {Mesh, Light}, naming Light gives 1.
    for (size_t k = 0; k < comps.size(); ++k)
      if (comps[k].type == ti) return PRef{node, static_cast<int>(k)};
    fail(LoadErrorCode::DanglingReference, src.file, src.objectId, f.name,
         "object '" + target.id + "' has no " + tn, &v);
  }
  // An object given for a component field means its first component of that type.
  if (want && want->cpp != typeid(Transform) &&
      std::none_of(comps.begin(), comps.end(), [&](const CompSrc& cs) { return cs.type == want; }))
    bad("object '" + target.id + "' has no " + want->name);
  return PRef{node, -1};
}

// `kind` is the kind to convert to now, which for an array element differs from f.type.kind.
// References are the only values that look beyond their own JSON.
PValue Preparer::convert(FieldKind kind, const FieldInfo& f, const json& v, const FieldSrc& src,
                         const std::string& typeName) {
  auto bad = [&]() {
    fail(LoadErrorCode::WrongType, src.file, src.objectId, f.name,
         typeName + "." + f.name + ": expected " + kindText(kind, f) + ", got " +
             (v.is_number_float() && kind == FieldKind::Int ? "a non-integer" : jsonKindName(v)),
         &v);
  };
  switch (kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) bad();
      return PValue(v.get<bool>());
    case FieldKind::Int: {
      if (!v.is_number_integer()) bad();
      // Large unsigned values need their own test: read as int64_t, 18446744073709551615 would
      // turn into -1 and pass the range check below.
      if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) bad();
        return PValue(static_cast<int>(u));
      }
      auto i = v.get<int64_t>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) bad();
      return PValue(static_cast<int>(i));
    }
    case FieldKind::Float: {
      float x;
      if (!jsonFloat(v, x)) bad();
      return PValue(x);
    }
    case FieldKind::String:
      if (!v.is_string()) bad();
      return PValue(v.get<std::string>());
    case FieldKind::Vec2: {
      float x[2];
      if (!jsonFloats(v, x, 2)) bad();
      return PValue(Vec2{x[0], x[1]});
    }
    case FieldKind::Vec3: {
      float x[3];
      if (!jsonFloats(v, x, 3)) bad();
      return PValue(Vec3{x[0], x[1], x[2]});
    }
    case FieldKind::Quat: {
      float x[3];
      if (!jsonFloats(v, x, 3)) bad();
      return PValue(Quat::euler({x[0], x[1], x[2]}));
    }
    case FieldKind::Color: {
      Color c;
      std::string why;
      if (!jsonColor(v, c, &why))
        fail(LoadErrorCode::WrongType, src.file, src.objectId, f.name,
             typeName + "." + f.name + ": " + why, &v);
      return PValue(c);
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      return PValue(convertRef(kind, f, v, src, typeName));
    case FieldKind::Array: {
      // Arrays of arrays are refused, so the call for the elements goes one level down at most.
      if (!v.is_array() || f.type.elem == FieldKind::Array) bad();
      PArray a;
      a.reserve(v.size());
      for (const json& e : v) a.push_back(convert(f.type.elem, f, e, src, typeName));
      return PValue(std::move(a));
    }
  }
  // Reached for a kind the switch does not list. bad() throws, so the return only satisfies the
  // signature.
  bad();
  return {};
}

// Needs the complete node list and the final component sources, overrides included. Templates go
// through the same checks, so a required field must be set in the prefab itself even if each
// instance overrides it.
void Preparer::resolveValues() {
  auto isNullRef = [](const PValue& p) {
    const PRef* r = std::get_if<PRef>(&p.v);
    return r && r->node < 0;
  };
  for (size_t i = 0; i < m_->nodes.size(); ++i) {
    PNode& n = m_->nodes[i];
    for (const CompSrc& cs : compSrc_[i]) {
      PComp pc{cs.type, cs.enabled, {}};
      for (const FieldSrc& fs : cs.fields)
        pc.values.emplace_back(fs.info,
                               convert(fs.info->type.kind, *fs.info, *fs.value, fs, cs.type->name));
      // Run after conversion, so an override that sets a required reference to null is caught here
      // too.
      for (const FieldInfo& f : cs.type->fields) {
        if (f.need != Need::Required) continue;
        auto v = std::find_if(pc.values.begin(), pc.values.end(),
                              [&](auto& p) { return p.first == &f; });
        bool missing = v == pc.values.end() || isNullRef(v->second);
        // One null element makes a required array count as missing; an empty array passes.
        if (!missing)
          if (auto* arr = std::get_if<PArray>(&v->second.v))
            missing = std::any_of(arr->begin(), arr->end(), isNullRef);
        if (missing)
          fail(LoadErrorCode::MissingRequiredReference, nodeFile_[i], n.id, f.name,
               cs.type->name + "." + f.name + " is required" +
                   (v == pc.values.end() ? "" : " and may not be null"));
      }
      n.comps.push_back(std::move(pc));
    }
  }
}

// Uses depth_ from resolveSceneParents(). A parent is always one level above its child, so sorting
// by depth puts it first, and the stable sort keeps file order within a level. For a template 0, a
// scene child 1 and its parent 2, the order is 0, 2, 1.
void Preparer::computeOrder() {
  auto& nodes = m_->nodes;
  const std::vector<int>& depth = depth_;
  m_->order.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) m_->order[i] = static_cast<int>(i);
  std::stable_sort(m_->order.begin(), m_->order.end(), [&](int a, int b) {
    if (nodes[a].isTemplate != nodes[b].isTemplate) return nodes[a].isTemplate;
    return depth[a] < depth[b];
  });
}

// Good for one call per Preparer, as the model is moved out at the end. A null expectedName skips
// the comparison of scene names.
std::unique_ptr<SceneDocument> Preparer::run(std::string_view text, const std::string& fileName,
                                             const std::string* expectedName) {
  // The scene file must be parsed first: collectDecls() takes files_[0] as the scene and all later
  // entries as includes.
  parse(text, fileName);
  const json& doc = files_[0].doc();
  for (auto& [k, v] : doc.items())
    if (k != "scene" && k != "include" && k != "prefabs" && k != "objects")
      fail(LoadErrorCode::UnknownField, 0, "", k,
           "a scene file holds \"scene\", \"include\", \"prefabs\" and \"objects\"");
  auto sn = doc.find("scene");
  if (sn == doc.end() || !sn->is_string())
    fail(LoadErrorCode::BadStructure, 0, "", "scene", "the file needs \"scene\": \"<name>\"");
  m_->sceneName = sn->get<std::string>();
  if (expectedName && *expectedName != m_->sceneName)
    fail(LoadErrorCode::BadStructure, 0, "", "scene",
         "the file names its scene '" + m_->sceneName + "', expected '" + *expectedName + "'");
  loadIncludes();
  collectDecls();
  linkPrefabParents();
  makeTemplates();
  makeSceneNodes();
  resolveSceneParents();
  resolveValues();
  computeOrder();
  // The constructor is private and open to Preparer as a friend, which make_unique could not use.
  return std::unique_ptr<SceneDocument>(new SceneDocument(std::move(m_)));
}

}  // namespace ft::data_detail
