// The view module: what the renderer draws and from where.
//
//   registerViewTypes(TypeRegistry::global());   // Camera, MeshRenderer, Light
//   ViewSystem& views = installView(world);
//   for (MeshRenderer* mr : views.renderers()) ...
//   Materials lib = Materials::loadFromAssets();
//
// Camera (camera.h), MeshRenderer (mesh_renderer.h), Light (light.h), the material
// library (materials.h) and the system that lists them and answers the ground query of
// blob shadows (view_system.h). PrismMesh (prism_mesh.h): a convex outline to draw.
// Rules: headless code may use all of it, nothing here touches GL; the renderer only
// reads these lists, it never walks the world's objects.
#pragma once

#include "view/camera.h"
#include "view/light.h"
#include "view/materials.h"
#include "view/mesh_renderer.h"
#include "view/prism_mesh.h"
#include "view/view_system.h"

namespace ft {

class TypeRegistry;
class World;

// Adds the ViewSystem (once) and lists the components made before it.
ViewSystem& installView(World& world);
// Schemas of Camera, MeshRenderer and Light.
void registerViewTypes(TypeRegistry& r);

}  // namespace ft
