/*
 * Swaps one material name in the renderer's list by copying the list, changing one slot and
 * writing it back. The early returns leave the renderer as it was.
 */
#include "redlight/texture_change.h"

#include "core/game_object.h"
#include "core/log.h"
#include "core/reflect.h"
#include "view/mesh_renderer.h"

namespace ft {

void Texture_Change::Set_Selected_Texture(int val) {
  MeshRenderer* mr = gameObject().getComponent<MeshRenderer>();
  if (!mr || NEW_Matirial.empty()) return;
  const size_t index =
      val >= 0 && static_cast<size_t>(val) < NEW_Matirial.size() ? static_cast<size_t>(val) : 0;
  // The copy comes before the slot check because the check needs its size; mats therefore holds
  // the renderer's list even when the slot is refused.
  mats = mr->materials;
  if (Matirial_POS < 0 || static_cast<size_t>(Matirial_POS) >= mats.size()) {
    log("Texture_Change: material slot " + std::to_string(Matirial_POS) +
        " is outside the renderer's " + std::to_string(mats.size()) + " slots");
    return;
  }
  mats[static_cast<size_t>(Matirial_POS)] = NEW_Matirial[index];
  mr->materials = mats;
}

void registerTextureChange(TypeRegistry& r) {
  r.add<Texture_Change>("Texture_Change")
      .field("mats", &Texture_Change::mats)
      .field("NEW_Matirial", &Texture_Change::NEW_Matirial)
      .field("Matirial_POS", &Texture_Change::Matirial_POS);
}

}  // namespace ft
