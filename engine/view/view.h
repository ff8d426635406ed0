// The view module: what the renderer draws and from where.
//
//   registerViewTypes(TypeRegistry::global());   // Camera, MeshRenderer, Light
//   Materials lib = Materials::loadFromAssets();
//
// Camera (camera.h), MeshRenderer (mesh_renderer.h), Light (light.h), the material
// library (materials.h) and the system that lists them (view_system.h). Headless code may use all
// of it: nothing here touches GL. PrismMesh (prism_mesh.h): a convex outline to draw.
#pragma once

#include "view/camera.h"
#include "view/light.h"
#include "view/materials.h"
#include "view/mesh_renderer.h"
#include "view/prism_mesh.h"
#include "view/view_system.h"
