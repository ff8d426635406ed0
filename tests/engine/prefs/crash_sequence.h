// What the crash writer stores, shared with the test that checks what survived its kills.
#pragma once

#include <string>

namespace ft::prefs_crash {

// Step i writes slotKey(i) = i, then "counter" = i, then reports i: after a kill the counter
// tells how far the writer got, and every slot must hold its latest step up to that point.
inline constexpr int kSlots = 97;
inline constexpr char kCounterKey[] = "counter";

// Long keys spread the table over several pages, so commits touch more than one page.
inline std::string slotKey(int slot) {
  return "slot-" + std::to_string(slot) + "-padding-so-the-table-spans-pages";
}

inline int slotOf(int step) {
  return step % kSlots;
}

}  // namespace ft::prefs_crash
