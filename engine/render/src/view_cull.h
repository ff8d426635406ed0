// What the camera sees: its frustum planes and how many pixels a length covers at a depth.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/math.h"

namespace ft::render_detail {

struct ViewCull {
  float planes[6][4];
  Vec3 camPos, camFwd;
  float pxPerUnit;  // at one unit in front of the camera

  // Planes by Gribb-Hartmann, from the column-major view-projection.
  ViewCull(const Mat4& vp, Vec3 pos, Vec3 fwd, float px) : camPos(pos), camFwd(fwd), pxPerUnit(px) {
    auto row = [&](int r, int c) { return vp.m[c * 4 + r]; };
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* pl = planes[i * 2 + s];
        float sign = s == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) pl[c] = row(3, c) + sign * row(i, c);
        float l = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        for (int c = 0; c < 4; ++c) pl[c] /= l > 0 ? l : 1;
      }
  }
  bool visible(Vec3 c, float r) const {
    for (auto& pl : planes)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
    return true;
  }
  float depth(Vec3 c) const { return dot(c - camPos, camFwd); }
  // Pixels a length at `c` spans on screen.
  float pixels(float length, Vec3 c) const {
    return length * pxPerUnit / std::max(depth(c), 0.01f);
  }
};

}  // namespace ft::render_detail
