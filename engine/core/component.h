// Components and behaviours: the pieces attached to a GameObject.
//
//   class Spinner : public Behaviour {
//    public:
//     float speed = 90;
//     void Update() override { transform().rotate({0, speed * Time::deltaTime(), 0}); }
//   };
//
// Lifecycle per component: Awake at creation, OnEnable while active and enabled,
// Start before the first Update, Update per frame, FixedUpdate per physics step,
// OnDisable on deactivation, OnDestroy at destruction (see docs/runtime.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/math.h"
#include "core/ref.h"
#include "core/routine.h"

namespace ft {

class GameObject;
class Transform;
class World;
class Component;

// What a trigger or contact callback learns about the other party.
struct Contact {
  GameObject* other = nullptr;  // the other object
  Component* otherCollider = nullptr;
  Vec3 relativeVelocity;  // this minus other, from the velocities before the step
  Vec3 point;             // a world-space contact point (triggers: the other's position)
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  // Disabled components get no Update/FixedUpdate and their systems ignore them.
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Reads the component's own copy of its object's activity (a step asks this of every
  // behaviour of a crowd).
  bool isActiveAndEnabled() const { return enabled_ && objectActive_ && !destroyed(); }

  // Starts a routine on this component: it runs at once up to its first wait and
  // ends when this component's object is deactivated or destroyed.
  RoutineId startRoutine(Routine r);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Calls the public operation `op` of this component's type after `delaySeconds`
  // of scaled time. Unknown operations are refused at once with a log line.
  void invoke(std::string_view op, float delaySeconds);
  void cancelInvokes();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  const LifeToken& lifeToken() const { return life_; }
  bool destroyed() const { return !life_.alive(); }

 protected:
  // For engine services that list components of a kind: the component is now on a live
  // object (not a template), before its Awake, even while a scene's objects are still
  // being made; and it is going, whether or not it ever woke (then no OnDestroy comes).
  virtual void onAttached() {}
  virtual void onDetached() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  // The flags and the count below fill the padding after the token's own flag: every
  // component is 8 bytes smaller (a crowd has twenty a figure).
  [[no_unique_address]] LifeToken life_;
  bool enabled_ = true;
  // The object's activeInHierarchy(), kept here too (GameObject::setActiveInHierarchy).
  bool objectActive_ = false;
  bool awoken_ : 1 = false;
  bool enabledCalled_ : 1 = false;  // OnEnable delivered and not yet matched by OnDisable
  uint32_t routines_ = 0;           // live routines started on this component
};

// A component with per-frame callbacks; the game's behaviours derive from it.
class Behaviour : public Component {
 public:
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void OnCollisionExit(const Contact&) {}
  // A press of the primary pointer on this object's collider that no widget covered.
  virtual void OnPointerDown() {}

  bool started() const { return started_; }

  // Whether T has an Update / FixedUpdate of its own (or from a base between it and
  // Behaviour). Unknown (a private override) counts as having one.
  template <class T>
  static constexpr bool hasOwnUpdate() {
    if constexpr (requires { &T::Update; })
      return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    else
      return true;
  }
  template <class T>
  static constexpr bool hasOwnFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
      return !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
    else
      return true;
  }

 private:
  friend class World;
  friend class GameObject;
  bool started_ = false;
  bool startQueued_ = false;
  // The per-step callbacks the concrete type has (GameObject::addComponent knows the
  // type): the world walks only the behaviours with something to run in a step.
  bool hasUpdate_ = true;
  bool hasFixedUpdate_ = true;
  size_t order_ = 0;  // creation order, the order of every per-frame step
};

}  // namespace ft
