// A component as T, or null: what dynamic_cast<T*> gives, remembered per concrete type.
// Lookups by type (getComponent<BotAI> over a crowd every frame) spend most of their time
// in failed dynamic_casts, each comparing type names; the answer depends only on the
// component's concrete type, so each T keeps the answers for the types it has seen.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "core/component.h"

namespace ft {

namespace component_cast_detail {
// A small direct-mapped memo: a slot holds one concrete type and whether it is a T. A
// slot taken by another type is simply asked again.
struct Memo {
  static constexpr int kSlots = 32;
  const std::type_info* type[kSlots] = {};
  bool is[kSlots] = {};
};
}  // namespace component_cast_detail

template <class T>
T* componentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);
  } else {
    if (!c) return nullptr;
    thread_local component_cast_detail::Memo memo;
    const std::type_info* ti = &typeid(*c);
    const auto k =
        (reinterpret_cast<std::uintptr_t>(ti) >> 4) % component_cast_detail::Memo::kSlots;
    if (memo.type[k] != ti) {
      memo.is[k] = dynamic_cast<T*>(c) != nullptr;
      memo.type[k] = ti;
    }
    return memo.is[k] ? static_cast<T*>(c) : nullptr;
  }
}

}  // namespace ft
