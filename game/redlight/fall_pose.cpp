#include "redlight/fall_pose.h"

#include <cmath>
#include <cstdint>

#include "core/transform.h"

namespace ft {

void layBody(Transform& model, Vec3 where) {
  // The fall clip drops the figure on its back along -Z, toward the camera behind the
  // runners; these headings lay it toward the doll, on either side, or askew, never
  // back at the camera.
  static constexpr float kHeadings[] = {180, 125, 235, 90, 270, 160, 200, 145};
  const auto cell = [](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v * 4)));
  };
  uint32_t h = cell(where.x) * 73856093u ^ cell(where.z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  const float yaw = kHeadings[h % (sizeof kHeadings / sizeof kHeadings[0])];
  const Vec3 e = model.localEulerAngles();
  model.setLocalEulerAngles({e.x, e.y + yaw, e.z});
}

}  // namespace ft
