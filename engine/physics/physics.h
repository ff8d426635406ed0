// Physics for the game's behaviours: rigid bodies, colliders, triggers, contacts,
// a character controller, a steering agent and ray picks, on Bullet.
//
//   installPhysics(world);                              // once; adds the PhysicsSystem
//   GameObject& crate = world.createObject("Crate");
//   crate.addComponent<BoxCollider>()->setSize({1, 1, 1});
//   auto* rb = crate.addComponent<Rigidbody>();
//   rb->addForce({0, 230, 0});                          // applied over the next physics step
//   // a Behaviour on the crate gets OnCollisionEnter(contact) when it lands
//
// Rules and limits:
// - One Bullet tick per world fixed step. Before it, bodies whose transforms code
//   moved are teleported (kinematic ones follow their transforms and push with the
//   velocity of that motion); after it, dynamic poses are written back to the
//   transforms (world pose, also under a moving parent).
// - A collider without a Rigidbody above it is static; colliders on a Rigidbody's
//   object and its children form one compound body. Trigger colliders are separate
//   volumes that report OnTriggerEnter/Exit, never collide.
// - Events need something that moves: a trigger reports a Rigidbody or
//   CharacterController entering it (or, when the trigger itself sits on a
//   Rigidbody, also static colliders); contacts need a dynamic body on one side.
// - Callbacks go to the collider's object and, when that collider belongs to a
//   Rigidbody on another object, to the Rigidbody's object too. Contact::other is
//   the other collider's object. Callbacks run after the step, in a fixed order.
// - A collider, body or controller that is disabled or destroyed while touching ends
//   its pairs at once: the other side hears the exit (contact end or trigger exit)
//   once, in that moment, while the one going can still be read; the one going is
//   told only when its own object stays active. A scene unload tells nobody. Nothing
//   is reported to or about an object already destroyed.
// - Mesh colliders are convex hulls (of `points`, or of the named shape "box" or
//   "cylinder"); concave triangle meshes are not supported.
// - installPhysics also answers the view system's ground query (blob shadows): the first
//   collider below a point that is not part of the caster's own tree, cached per caster
//   until it moves 0.2 m or for 8 frames.
#pragma once

#include "physics/character_controller.h"
#include "physics/colliders.h"
#include "physics/nav_mesh_agent.h"
#include "physics/physics_system.h"
#include "physics/rigidbody.h"

namespace ft {

class TypeRegistry;
class World;

// Adds the PhysicsSystem to the world (once) and registers the physics components
// already enabled in it; adds the ViewSystem too when it is missing.
void installPhysics(World& w);
// Schemas of Rigidbody, the colliders, CharacterController and NavMeshAgent.
void registerPhysicsTypes(TypeRegistry& r);

}  // namespace ft
