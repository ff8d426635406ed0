// Scene objects: a name, a tag, an active flag, a Transform and components.
//
//   GameObject& o = world.createObject("Door");
//   auto* s = o.addComponent<Spinner>();
//   o.setActive(false);                 // OnDisable, routines on it end
//   world.destroy(o, 2.0f);             // after 2 s of scaled time
//
// Objects are owned by the World; keep Ref<GameObject> across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/component.h"
#include "core/component_cast.h"
#include "core/name.h"
#include "core/ref.h"
#include "core/transform.h"

namespace ft {

class World;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Spelled as the game's behaviours call it.
  void SetActive(bool active) { setActive(active); }

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  uint64_t id() const { return id_; }
  bool isTemplate() const { return template_; }
  bool persistent() const;
  bool destroyed() const { return !life_.alive(); }
  bool destroyPending() const { return destroyPending_; }
  // 1, 2, ... for the root of a copy made by World::instantiate, counted per name from
  // the scene's load (the trace's "Bot#12"); 0 for everything else.
  uint32_t copyIndex() const { return copyIndex_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      Behaviour* b = raw;
      b->hasUpdate_ = Behaviour::hasOwnUpdate<T>();
      b->hasFixedUpdate_ = Behaviour::hasOwnFixedUpdate<T>();
    }
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first; inactive ones with `includeInactive`.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = getComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  const LifeToken& lifeToken() const { return life_; }

 private:
  friend class World;
  friend class Transform;
  GameObject(World& w, uint64_t id, std::string name, bool isTemplate);
  void attach(std::unique_ptr<Component> c);
  // Every write of activeInHierarchy_ comes here: the components keep a copy.
  void setActiveInHierarchy(bool on) {
    activeInHierarchy_ = on;
    for (auto& c : components_) c->objectActive_ = on;
  }
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
      for (auto& c : components_)
        if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (Transform* ch : transform_->children())
      ch->gameObject().collectInChildren<T>(out, includeInactive);
  }

  World* world_;
  uint64_t id_;
  std::string name_;
  // Tags are few and shared by many objects (a crowd's "Opponent").
  Name tag_ = untagged();
  static Name untagged();
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool persistentRoot_ = false;
  bool destroyPending_ = false;
  bool constructing_ = false;  // created in a batch whose Awake calls are still to come
  int scene_ = 0;              // load generation the object belongs to
  uint32_t copyIndex_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_;
};

}  // namespace ft
