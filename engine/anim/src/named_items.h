// Files that hold one list of named items ({"clips": [...]}, {"controllers": [...]}), read
// through the shared checked reader one item at a time so a bad item names itself:
// "<file>: line 4, column 7: clip 'Run': field 'tracks[2].keys[0]': expected [x, y, z]".
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/clip.h"
#include "core/json_reader.h"

namespace ft {

// `bad` collects per-item errors (name, message); when it is null the first error throws.
// Errors of the file as a whole (not JSON, wrong shape) always throw. Names must be unique
// within the file. Every error is an AnimDataError.
template <class T>
std::vector<T> readNamedItems(std::string_view text, const std::string& file, const char* listKey,
                              std::string_view kind,
                              std::vector<std::pair<std::string, std::string>>* bad,
                              const std::function<T(const JsonAt&, const nlohmann::json&)>& parse) {
  std::vector<T> out;
  try {
    JsonDoc doc(text, file);
    JsonAt root(doc);
    root.rootObject(doc.root());
    root.onlyKeys(doc.root(), {listKey});
    JsonAt lc = root.at(listKey);
    const nlohmann::json& list = lc.array(root.need(doc.root(), listKey));
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& v = list[i];
      try {
        // A null left in the list (a deleted item, a stray comma fixed by hand) is refused
        // like any other item that is not one.
        if (!v.is_object())
          lc.at(i).fail(std::string("expected a ") + std::string(kind) + " (an object), got " +
                            jsonKindName(v),
                        &v);
        T item = parse(lc.at(i), v);
        if (!names.insert(item.name).second)
          lc.item(kind, item.name).fail("defined twice in this file", &v);
        out.push_back(std::move(item));
      } catch (const JsonError& e) {
        if (!bad) throw;
        std::string name = v.is_object() && v.contains("name") && v["name"].is_string()
                               ? v["name"].get<std::string>()
                               : std::string();
        bad->push_back({name, e.what()});
      }
    }
  } catch (const JsonError& e) {
    throw AnimDataError(e.what());
  }
  return out;
}

}  // namespace ft
