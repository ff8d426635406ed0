// What a scene object looks like: one primitive shape drawn with named materials.
//
//   auto* mr = obj.addComponent<MeshRenderer>();
//   mr->shape = "capsule";
//   mr->materials = {"Skin", "RunnerGreen"};
//   mr->setMaterial(1, "GuardPink");        // swaps slot 1 only
//
// Rules and limits:
// - Shapes: "box", "sphere", "capsule", "cylinder", "plane", "quad", "cone", each of unit
//   size around the object's origin, scaled by its transform. meshShapeFromName() tells
//   the renderer whether a name is one of them.
// - "prism" draws the object's PrismMesh (prism_mesh.h) instead of a unit shape.
// - Materials are names looked up in the Materials library (materials.h) when drawing;
//   slot 0 colours the shape, further slots are for parts the renderer knows of.
// - A figure is an object tree whose children carry MeshRenderers; an inactive object,
//   or one with `visible` false or the component disabled, is not drawn.
// - center and size place the shape in the object's own space (moved to `center`,
//   scaled by `size`, before the object's transform), as a child object at `center` with
//   the scale `size` would. A figure's joint then carries its limb itself: a crowd
//   of figures has half the objects, and half the world matrices to work out a frame.
// - An object may carry several renderers (a head and its hair), each placed on its own.
// - castShadow draws a soft blob shadow on the ground below the object.
// - detail marks a small part (a shoe) the renderer may leave out once it spans only a
//   few pixels; parts that shape a figure's outline (a head) are not details.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/math.h"
#include "core/name.h"

namespace ft {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

std::optional<MeshShape> meshShapeFromName(std::string_view name);
// The same for a shared name, by its pointer (the renderer asks it of every part a frame).
std::optional<MeshShape> meshShapeOf(Name name);
const char* meshShapeName(MeshShape s);

class MeshRenderer : public Component {
 public:
  // Shared names: a crowd's parts repeat a few shapes and materials (core/name.h).
  Name shape = "box";
  NameList materials;
  bool castShadow = false;
  bool detail = false;
  bool visible = true;
  Vec3 center;
  Vec3 size = Vec3::one();

  // Puts `name` into slot `slot`; the other slots stay as they were. A slot outside
  // 0..materials.size()-1 changes nothing and logs one line.
  void setMaterial(int slot, Name name);
  // The material name in `slot`, or "" when there is no such slot.
  Name material(int slot) const;
  int materialCount() const { return static_cast<int>(materials.size()); }
  // Whether the renderer draws this now: visible, enabled and on an active object.
  bool drawn() const { return visible && isActiveAndEnabled(); }
  // The shape's matrix in the world: the object's, with center and size applied.
  Mat4 shapeMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  friend class ViewSystem;
  int viewSlot_ = -1;  // index in ViewSystem's list while listed
};

}  // namespace ft
