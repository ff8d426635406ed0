// The jump of the bridge jumper as numbers: the two forces a command puts on its body.
//
//   JumpForces f = jumpForces(Direction::middle, Direction::left, pos, up);
//   rb.addForce(f.up); rb.addForce(f.forward);
//
// Force A is the jumper's up axis x 230. Force B is (bx, y, z + 320) at the jumper's
// world position; bx by the lane it is in and the command:
//   from left:   left 0,            right x + 230
//   from middle: left -(x + 90),    right x + 105
//   from right:  left -(x + 230),   right 0
#pragma once

#include "core/math.h"
#include "glass/bridge_player.h"

namespace ft::glass {

struct JumpForces {
  Vec3 up;       // force A
  Vec3 forward;  // force B
};

inline constexpr float kJumpUpForce = 230;
inline constexpr float kJumpForwardForce = 320;
inline constexpr float kJumpSwitchSide = 230;
inline constexpr float kJumpFirstLeft = 90, kJumpFirstRight = 105;

inline float lateralForce(Direction from, Direction to, float x) {
  const bool left = to == Direction::left;
  switch (from) {
    case Direction::left:
      return left ? 0 : x + kJumpSwitchSide;
    case Direction::middle:
      return left ? -(x + kJumpFirstLeft) : x + kJumpFirstRight;
    case Direction::right:
      return left ? -(x + kJumpSwitchSide) : 0;
  }
  return 0;
}

inline JumpForces jumpForces(Direction from, Direction to, Vec3 pos, Vec3 up) {
  return {up * kJumpUpForce, {lateralForce(from, to, pos.x), pos.y, pos.z + kJumpForwardForce}};
}

}  // namespace ft::glass
