/*
 * Registers text meshes with the UiSystem, if the world has one, for drawing.
 */
#include "ui/text_mesh.h"

#include "core/world.h"
#include "ui/ui_system.h"

namespace ft {

void TextMesh::Awake() {
  if (auto* s = world().system<UiSystem>()) s->track(*this);
}

void TextMesh::OnDestroy() {
  if (auto* s = world().system<UiSystem>()) s->untrack();
}

}  // namespace ft
