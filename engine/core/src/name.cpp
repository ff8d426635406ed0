/*
 * Interns text in one process-wide pool, so that names made from equal text hold the same pointer,
 * and compares and prints lists of names.
 */
#include "core/name.h"

#include <algorithm>
#include <unordered_set>

namespace ft {

namespace {
// The is_transparent tag, here and in equal_to<>, lets find() take a string_view without building
// a std::string for each lookup.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Pool = std::unordered_set<std::string, TextHash, std::equal_to<>>;
// Never shrinks, and its nodes stay put: the pointers names hold stay valid.
Pool& pool() {
  static Pool names;
  return names;
}
}  // namespace

Name::Name(std::string_view s) {
  auto& p = pool();
  auto it = p.find(s);
  if (it == p.end()) it = p.emplace(s).first;
  s_ = &*it;
}

const std::string* Name::emptyName() {
  // Goes through the constructor so that this is the pool's own entry for empty text, looked up
  // once.
  static const std::string* e = Name(std::string_view()).s_;
  return e;
}

bool operator==(const NameList& a, const NameList& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const NameList& a, const std::vector<std::string>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](Name x, const std::string& y) { return x == y; });
}

std::ostream& operator<<(std::ostream& os, const NameList& l) {
  os << "{";
  for (size_t i = 0; i < l.size(); ++i) os << (i ? ", \"" : "\"") << l[i] << "\"";
  return os << "}";
}

}  // namespace ft
