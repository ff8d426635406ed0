/*
 * Creates the physics system once per world, connects the ground query to it, then walks the
 * objects already present and hands their active physics components over for simulation.
 */
#include "bullet_world.h"
#include "ground_query.h"
#include "physics/physics.h"

namespace ft {

void installPhysics(World& w) {
  if (w.system<PhysicsSystem>()) return;
  PhysicsSystem& ps = w.addSystem<PhysicsSystem>(w);
  PhysicsSystem::Impl& m = ps.impl();
  plugGroundQuery(w);
  // Components enabled before the system existed register now.
  for (GameObject* o : w.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* r = dynamic_cast<Rigidbody*>(c.get()))
        m.addRigidbody(*r);
      else if (auto* col = dynamic_cast<Collider*>(c.get()))
        m.addCollider(*col);
      else if (auto* cc = dynamic_cast<CharacterController*>(c.get()))
        m.addController(*cc);
      else if (auto* a = dynamic_cast<NavMeshAgent*>(c.get())) {
        // PhysicsSystem::update skips agents whose flag is false, so it is set along with the list
        // entry.
        a->registered = true;
        m.agents.push_back(a);
      }
    }
  }
}

}  // namespace ft
