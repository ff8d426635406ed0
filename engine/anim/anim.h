// Animation: keyframe clips, the clip player and the animation state machine.
//
//   installAnim(world);  registerAnimTypes(TypeRegistry::global());
//   auto* legacy = figure.addComponent<Animation>();     // plays clips by name
//   legacy->clips = {"Armature|idle_empty_6"};  legacy->play("Armature|idle_empty_6");
//   auto* sm = figure.addComponent<Animator>();           // runs a controller
//   sm->controller = "Runner";  sm->setBool("isWalking", true);
//
// Data lives in <assetsRoot>/anim/clips/*.json and anim/controllers/*.json; the
// format and the humanoid figure's part names are in docs/animation-format.md.
// Tracks bind to child paths of the animated object; the bound transforms are
// kept as Ref<Transform> and found again when destroyed or moved away.
//
// Rules:
// - Clip and controller files go through the engine's one JSON reader (core/json_reader.h):
//   errors name the file, line and column, the item and the field, and a bad item is left out
//   alone (anim_assets.h).
// - Module shape: this header is the manual; the public headers sit beside it (clip_binding.h
//   and pose_cache.h are public because the components hold them by value); private code and
//   its headers live in src/, which only this module includes.
#pragma once

#include "anim/anim_assets.h"
#include "anim/anim_system.h"
#include "anim/animation.h"
#include "anim/animator.h"
#include "anim/clip.h"
#include "anim/clip_binding.h"
#include "anim/controller.h"
#include "anim/pose_cache.h"
