// Position, rotation and scale of an object, in a parent/child hierarchy.
//
//   t.setPosition({0, 1, 5});            // world space
//   t.setLocalEulerAngles({0, 180, 0});  // degrees, read back in 0..360
//   Vec3 ahead = t.position() + t.forward() * 2;
//
// World values are derived from the local ones and cached until something above
// or at this transform changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/math.h"

namespace ft {

// Starts on a cache line: a pose write (its flag, version and rotation) then touches one
// line, not two (a crowd's bones are written every frame).
class alignas(64) Transform : public Component {
 public:
  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  // The same for a rotation that is already q.normalized() (a pose shared by a crowd,
  // normalized once): stored as it is, so the result is that of setLocalRotation(q).
  void setLocalUnitRotation(Quat unit);
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

  // A root's is its local position, the very bits its matrix would hold: asking it (a
  // walker, each frame) builds no matrix.
  Vec3 position() const { return parent_ ? worldMatrix().translation() : localPos_; }
  Quat rotation() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  // Product of the scales up the hierarchy (exact for unrotated parents).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Turns by Euler degrees about the object's own axes.
  void rotate(Vec3 localDeg) { setLocalRotation(localRot_ * Quat::euler(localDeg)); }
  void lookAt(Vec3 target, Vec3 up = Vec3::up());

  Vec3 transformPoint(Vec3 local) const { return worldMatrix().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  const Mat4& worldMatrix() const;

  // Counts hierarchy changes in the process (a transform re-parented, an object
  // destroyed or a scene unloaded). Code that keeps transform pointers found by path
  // checks them again only when the count moved on since it last did.
  static uint64_t hierarchyVersion() { return hierarchyVersion_; }
  // Moves on whenever this transform's world matrix may have changed since it was last
  // clean (its own pose, an ancestor's, its parent). Equal versions at two clean
  // moments mean an equal world matrix, so per-step mirrors can skip unchanged ones.
  uint32_t version() const { return version_; }
  // Counts every pose change and hierarchy change in the process: while it stands still,
  // no world matrix anywhere has changed (a mirror may skip its whole pass).
  static uint64_t changeCount() { return changes_; }

  Transform* parent() const { return parent_; }
  // Re-parents; with `keepWorld` the world pose stays as it was.
  void setParent(Transform* parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Descendant by name, or a path of names "Armature/Hips/Head".
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& other) const;

 private:
  friend class GameObject;
  friend class World;
  void markDirty();
  void bumpVersion() {
    ++version_;
    if (watcher_) reportMove();
  }
  void reportMove();
  // The flag and the local pose first: a pose write (a bone, every frame) then touches
  // the start of the transform only, not the matrix cache and the flag after it.
  // Dirty means the cached world matrix is stale; a dirty transform's descendants are
  // all dirty too (computing a matrix cleans the ancestors first).
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
  // The world its version moves are reported to (World::watchTransform), kept here so
  // that a walker's move does not read its object to find the world.
  World* watcher_ = nullptr;
  Quat localRot_;
  Vec3 localPos_;
  Vec3 localScale_ = Vec3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_;
  static inline uint64_t hierarchyVersion_ = 1;
  static inline uint64_t changes_ = 0;
};

}  // namespace ft
