// PEDestoryTimed: a behaviour some scene objects carry that does nothing at all. It has
// no fields, and despite its name it destroys nothing, timed or otherwise.
#pragma once

#include "core/component.h"

namespace ft {

class TypeRegistry;

class PEDestoryTimed : public Behaviour {};

void registerPEDestoryTimed(TypeRegistry& r);

}  // namespace ft
