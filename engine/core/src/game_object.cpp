/*
 * Ties a game object to its components and forwards state changes and timed calls to the owning
 * World. Attaching, tagging and renaming bump the world's layout_ counter. Templates keep their
 * flags but are not registered and get no enable or disable calls.
 */
#include "core/game_object.h"

#include "core/world.h"

namespace ft {

GameObject::GameObject(World& w, uint64_t id, std::string name, bool isTemplate)
    : world_(&w), id_(id), name_(std::move(name)), template_(isTemplate) {
  // The transform bypasses attach(), so it is neither registered nor counted in layout_ here.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->owner_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // This body runs before the members are destroyed, so each component is already killed when the
  // first one's destructor starts.
  life_.kill();
  for (auto& c : components_) c->life_.kill();
}

bool GameObject::persistent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (t->gameObject().persistentRoot_) return true;
  return false;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag is stored even when nothing is propagated. Below, an object without a parent counts
  // as under an active one.
  if (template_ || constructing_ || destroyed()) return;
  Transform* p = transform_->parent();
  world_->propagateActive(*this, p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  c->objectActive_ = activeInHierarchy_;
  ++world_->layout_;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (!template_) world_->registerComponent(ref);
}

Transform& Component::transform() const {
  return owner_->transform();
}
World& Component::world() const {
  return owner_->world();
}

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Before the component has awoken only the flag changes.
  if (owner_->isTemplate() || !awoken_) return;
  if (e)
    owner_->world().deliverEnable(*this);
  else
    owner_->world().deliverDisable(*this);
}

RoutineId Component::startRoutine(Routine r) {
  return world().startRoutine(*this, std::move(r));
}
void Component::stopRoutine(RoutineId id) {
  world().stopRoutine(id);
}
void Component::stopAllRoutines() {
  world().stopRoutinesOf(*this);
}
void Component::invoke(std::string_view op, float delay) {
  world().invoke(*this, op, delay);
}
void Component::cancelInvokes() {
  world().cancelInvokes(*this);
}

Name GameObject::untagged() {
  static const Name u = "Untagged";
  return u;
}

void GameObject::setTag(std::string t) {
  tag_ = Name(t);
  ++world_->layout_;
}

void GameObject::setName(std::string n) {
  name_ = std::move(n);
  ++world_->layout_;
}

}  // namespace ft
