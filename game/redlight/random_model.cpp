#include "redlight/random_model.h"

#include "core/game_object.h"
#include "core/random.h"
#include "core/reflect.h"

namespace ft {

void Random_Model::OnEnable() {
  Random_AI = Random::range(1, static_cast<int>(All_Obj.size()));
  if (All_Obj.empty()) return;
  for (auto& o : All_Obj)
    if (o) o->SetActive(false);
  // A one-entry list has nothing to choose from but entry 0 (range(1, 1) reads 1).
  if (static_cast<size_t>(Random_AI) >= All_Obj.size()) Random_AI = 0;
  if (GameObject* o = All_Obj[static_cast<size_t>(Random_AI)].get()) o->SetActive(true);
}

void registerRandomModel(TypeRegistry& r) {
  r.add<Random_Model>("Random_Model")
      .field("Random_AI", &Random_Model::Random_AI)
      .field("All_Obj", &Random_Model::All_Obj);
}

}  // namespace ft
