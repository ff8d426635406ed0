// Schemas of the physics components, for scene data and inspection.
#include "core/reflect.h"
#include "physics/physics.h"

namespace ft {

namespace {

// Adds the entries that the four collider schemas share. The builder is taken by reference, so
// callers keep it in a named variable and add their own properties to it afterwards.
template <class T>
void colliderFields(TypeBuilder<T>& b) {
  // The type of b depends on T, so without the template keyword the "<" would be read as
  // less-than.
  b.template property<bool>(
      "isTrigger", [](const T& c) { return c.isTrigger(); }, [](T& c, bool v) { c.setTrigger(v); });
  b.template property<Vec3>(
      "center", [](const T& c) { return c.center(); }, [](T& c, Vec3 v) { c.setCenter(v); });
}

}  // namespace

// An entry made with property goes through a getter and a setter, so whatever work the setter does
// also happens when a value is written by name. An entry made with field names the member itself
// and runs no setter.
void registerPhysicsTypes(TypeRegistry& r) {
  // Some of these values act beyond the component: rigidbodyChanged reshapes the body when the
  // kinematic state flips, and fixedStep caps the spin at maxAngularVelocity, taking a negative
  // limit as zero.
  r.add<Rigidbody>("Rigidbody")
      .property<float>(
          "mass", [](const Rigidbody& b) { return b.mass(); },
          [](Rigidbody& b, float v) { b.setMass(v); })
      .property<float>(
          "drag", [](const Rigidbody& b) { return b.drag(); },
          [](Rigidbody& b, float v) { b.setDrag(v); })
      .property<float>(
          "angularDrag", [](const Rigidbody& b) { return b.angularDrag(); },
          [](Rigidbody& b, float v) { b.setAngularDrag(v); })
      .property<bool>(
          "useGravity", [](const Rigidbody& b) { return b.useGravity(); },
          [](Rigidbody& b, bool v) { b.setUseGravity(v); })
      .property<bool>(
          "isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
          [](Rigidbody& b, bool v) { b.setKinematic(v); })
      .property<float>(
          "maxAngularVelocity", [](const Rigidbody& b) { return b.maxAngularVelocity(); },
          [](Rigidbody& b, float v) { b.setMaxAngularVelocity(v); })
      .property<bool>(
          "freezeRotation", [](const Rigidbody& b) { return b.freezeRotation(); },
          [](Rigidbody& b, bool v) { b.setFreezeRotation(v); })
      .property<int>(
          "constraints", [](const Rigidbody& b) { return b.constraints(); },
          [](Rigidbody& b, int v) { b.setConstraints(v); })
      .property<Vec3>(
          "velocity", [](const Rigidbody& b) { return b.velocity(); },
          [](Rigidbody& b, Vec3 v) { b.setVelocity(v); });

  auto box = r.add<BoxCollider>("BoxCollider");
  colliderFields(box);
  box.property<Vec3>(
      "size", [](const BoxCollider& c) { return c.size(); },
      [](BoxCollider& c, Vec3 v) { c.setSize(v); });

  auto sphere = r.add<SphereCollider>("SphereCollider");
  colliderFields(sphere);
  sphere.property<float>(
      "radius", [](const SphereCollider& c) { return c.radius(); },
      [](SphereCollider& c, float v) { c.setRadius(v); });

  auto capsule = r.add<CapsuleCollider>("CapsuleCollider");
  colliderFields(capsule);
  capsule
      .property<float>(
          "radius", [](const CapsuleCollider& c) { return c.radius(); },
          [](CapsuleCollider& c, float v) { c.setRadius(v); })
      .property<float>(
          "height", [](const CapsuleCollider& c) { return c.height(); },
          [](CapsuleCollider& c, float v) { c.setHeight(v); })
      .property<int>(
          "direction", [](const CapsuleCollider& c) { return c.direction(); },
          [](CapsuleCollider& c, int v) { c.setDirection(v); });

  auto mesh = r.add<MeshCollider>("MeshCollider");
  colliderFields(mesh);
  // Points and shape arrive by value and are moved on, so the lambda adds no copy of its own.
  mesh.property<std::vector<Vec3>>(
          "points", [](const MeshCollider& c) { return c.points(); },
          [](MeshCollider& c, std::vector<Vec3> v) { c.setPoints(std::move(v)); })
      .property<std::string>(
          "shape", [](const MeshCollider& c) { return c.shape(); },
          [](MeshCollider& c, std::string v) { c.setShape(std::move(v)); })
      .field("convex", &MeshCollider::convex);

  // The controller does not use colliderFields: it gets no isTrigger entry, and its center is a
  // plain member here.
  r.add<CharacterController>("CharacterController")
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("center", &CharacterController::center)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("skinWidth", &CharacterController::skinWidth);

  // NavMeshAgent::advance reads these members on each call, so a new value acts from the next one
  // without any notification. Negative speed, acceleration, angularSpeed and stoppingDistance
  // count as zero there. The destination is not part of the schema; it is set through
  // setDestination.
  r.add<NavMeshAgent>("NavMeshAgent")
      .field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("baseOffset", &NavMeshAgent::baseOffset)
      .field("isStopped", &NavMeshAgent::isStopped);
}

}  // namespace ft
