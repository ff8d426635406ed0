// Random_Model: shows one of several alternative models each time its object becomes
// active. Entry 0 of All_Obj is never the one shown (keep a plain or blank model
// there); with two entries the second always shows.
#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class TypeRegistry;

class Random_Model : public Behaviour {
 public:
  std::vector<Ref<GameObject>> All_Obj;

  void OnEnable() override;
  int shown() const { return Random_AI; }

 private:
  int Random_AI = 0;

  friend void registerRandomModel(TypeRegistry& r);
};

void registerRandomModel(TypeRegistry& r);

}  // namespace ft
