#include "core/transform.h"

#include <algorithm>
#include <cstring>

#include "core/game_object.h"
#include "core/world.h"

namespace ft {

void Transform::markDirty() {
  ++changes_;          // every pose write and re-parenting comes through here
  if (dirty_) return;  // descendants of a dirty transform are dirty already
  dirty_ = true;
  bumpVersion();
  for (Transform* c : children_) c->markDirty();
}

void Transform::reportMove() {
  watcher_->noteWatchedMove(*this);
}

namespace {
// The very same bits: writing them again changes no matrix.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// A pose change on a dirty transform has nothing to spread: its descendants are dirty
// already. Animated bones are set every frame and their matrices rarely read, so
// this keeps a pose write to the bone's own memory. A write of the pose it already has
// (a figure standing still, set where it stands each frame) is no change at all: the
// version holds, so mirrors of it (physics bodies, draw lists) skip it.
void Transform::setLocalPosition(Vec3 p) {
  if (sameBits(p, localPos_)) return;
  localPos_ = p;
  bumpVersion();
  markDirty();
}
void Transform::setLocalRotation(Quat q) {
  setLocalUnitRotation(q.normalized());
}
void Transform::setLocalUnitRotation(Quat q) {
  if (sameBits(q, localRot_)) return;
  localRot_ = q;
  bumpVersion();
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  if (sameBits(s, localScale_)) return;
  localScale_ = s;
  bumpVersion();
  markDirty();
}

const Mat4& Transform::worldMatrix() const {
  if (dirty_) {
    Mat4 local = Mat4::trs(localPos_, localRot_, localScale_);
    world_ = parent_ ? parent_->worldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Quat Transform::rotation() const {
  Quat q = localRot_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRot_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = scale(s, p->localScale_);
  return s;
}

void Transform::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? parent_->rotation().conjugate() * q : q);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return worldMatrix().inverse().transformPoint(world);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (d.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ++hierarchyVersion_;
  dirty_ = false;  // the subtree may hold clean matrices under the old parent
  markDirty();
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Activity in the hierarchy follows the new parent.
  GameObject& o = gameObject();
  if (!o.isTemplate() && !o.constructing_ && !o.destroyed())
    o.world().propagateActive(o, parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::find(std::string_view path) const {
  std::string_view head = path, rest;
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    head = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  for (Transform* c : children_) {
    if (c->gameObject().name() == head) {
      if (rest.empty()) return c;
      if (Transform* t = c->find(rest)) return t;
    }
  }
  if (rest.empty())  // a bare name also matches deeper descendants
    for (Transform* c : children_)
      if (Transform* t = c->find(path)) return t;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

}  // namespace ft
