// Texture_Change: puts one of NEW_Matirial into slot Matirial_POS of the MeshRenderer on
// the same object; the other slots stay as they were. An index outside NEW_Matirial
// picks entry 0. Nothing in the game calls it; a control or an animation does.
//
//   tc->Set_Selected_Texture(2);   // slot Matirial_POS now holds NEW_Matirial[2]
#pragma once

#include <string>
#include <vector>

#include "core/component.h"

namespace ft {

class TypeRegistry;

class Texture_Change : public Behaviour {
 public:
  std::vector<std::string> mats;
  std::vector<std::string> NEW_Matirial;
  int Matirial_POS = 0;

  void Set_Selected_Texture(int val);
};

void registerTextureChange(TypeRegistry& r);

}  // namespace ft
