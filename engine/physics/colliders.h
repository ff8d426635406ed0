// Collider shapes: box, sphere, capsule and convex mesh, solid or trigger.
//
//   auto* box = obj.addComponent<BoxCollider>();
//   box->setSize({2, 0.2f, 2});
//   box->setTrigger(true);                   // a volume: OnTriggerEnter/Exit only
//   auto* hull = piece.addComponent<MeshCollider>();
//   hull->setShape("cylinder");              // or setPoints({...})
//
// Sizes are in the object's local units and follow its world scale. Changing a
// size, the centre or the trigger flag rebuilds the shape before the next step.
#pragma once

#include <string>
#include <vector>

#include "core/component.h"
#include "core/math.h"

namespace ft {

class Rigidbody;
namespace physics_detail {
struct Body;
}

class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool t);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // The Rigidbody this collider belongs to (on its object or above), if any.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal bookkeeping of the physics system.
  physics_detail::Body* body = nullptr;  // the body whose shape holds this collider
  int part = -1;                         // index in that body's parts
  bool registered = false;

 protected:
  void changed();  // the shape must be rebuilt

 private:
  bool trigger_ = false;
  Vec3 center_;
};

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

 private:
  Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  enum Direction { X = 0, Y = 1, Z = 2 };
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }  // end to end, caps included
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int d);  // 0 X, 1 Y, 2 Z; other values read as Y

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = Y;
};

class MeshCollider : public Collider {
 public:
  // The hull's points in local units; used when no named shape is set.
  const std::vector<Vec3>& points() const { return points_; }
  void setPoints(std::vector<Vec3> p);
  // "box" (unit cube), "cylinder" (radius 0.5, height 2) or empty.
  const std::string& shape() const { return shape_; }
  void setShape(std::string s);
  // Kept for the scene data; the collider is always a convex hull.
  bool convex = true;

 private:
  std::vector<Vec3> points_;
  std::string shape_;
};

}  // namespace ft
