// The core module: the world and its objects, components and behaviours, the frame
// loop, time, timed routines, scenes, stored settings, the log, the random source,
// input state, the type registry and the math types. Every other module builds on it;
// it needs nothing but SQLite.
//
//   World w;                                    // becomes World::current()
//   registerCoreTypes(TypeRegistry::global());  // Transform, for scenes and copies
//   GameObject& o = w.createObject("Clock");
//   o.addComponent<Clock>();                    // a Behaviour of the game
//   w.addSystem<MySystem>();                    // runs at MySystem::order() in each pass
//   for (int i = 0; i < 60; ++i) w.step(1.0f / 60);
//
// Rules (docs/runtime.md says them in full and tests/engine/core pins them):
// - Code keeps Ref<T> handles, never raw pointers across frames; a destroyed target
//   reads empty.
// - Within one kind of step objects run in creation order; systems run by SystemOrder,
//   then in the order they were added, in every pass.
// - Input events are applied at the start of a frame; a system's captureInput may take
//   one first, and then no input state and no other system sees it.
// - Everything runs on the main thread.
//
// What is where: world.h (World, System, SystemOrder, the static facades), game_object.h,
// component.h, transform.h, routine.h, scene.h, input.h, prefs.h, log.h, random.h,
// reflect.h (the type registry, registerCoreTypes), ref.h, slot_list.h, assets.h, math.h.
#pragma once

#include "core/assets.h"
#include "core/component.h"
#include "core/game_object.h"
#include "core/input.h"
#include "core/log.h"
#include "core/math.h"
#include "core/prefs.h"
#include "core/random.h"
#include "core/ref.h"
#include "core/reflect.h"
#include "core/routine.h"
#include "core/scene.h"
#include "core/transform.h"
#include "core/world.h"
