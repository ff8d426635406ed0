// How a fallen runner lies: the fall clip poses the limbs, and the model is turned to
// one of a few headings so a field of bodies does not lie all alike (nor all toward
// the camera). The heading comes from where the runner fell, not from the random
// source, so the round's own draws stay as they were.
#pragma once

#include "core/math.h"

namespace ft {

class Transform;

// Turns `model` (the object the fall clip plays on) to its lying heading for `where`.
void layBody(Transform& model, Vec3 where);

}  // namespace ft
