/*
 * Builds rotations and 4x4 transforms, combines them and takes them apart again. Matrices are
 * stored by column, with row r of column c at m[c * 4 + r] and the translation in m[12] to m[14].
 * The rotation formulas hold for unit quaternions: eulerAngles() normalizes its own copy, while
 * slerp(), angleBetween() and trs() use what they are given.
 */
#include "core/math.h"

#include <algorithm>

namespace ft {

// Builds an orthonormal right, up, forward frame and converts it to a quaternion. fwd is kept
// exactly, while up is only a hint that gets tilted to be perpendicular. A fwd that normalizes to
// zero gives the identity.
Quat Quat::lookRotation(Vec3 fwd, Vec3 up) {
  Vec3 f = fwd.normalized();
  if (f.sqrLength() < 1e-12f) return identity();
  Vec3 r = cross(up, f);
  // The cross product vanishes when up is zero or parallel to f. The forward axis then stands in
  // for up, and if f lies along that axis too, the right axis is used directly.
  if (r.sqrLength() < 1e-12f)
    r = cross(Vec3::forward(), f).sqrLength() > 1e-12f ? cross(Vec3::forward(), f) : Vec3::right();
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix columns: right, up, forward.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch takes the root for a component that is large enough to divide by; s is four times
  // that component. The identity has trace 3, so s = 4 and w = 1. A half turn about x has trace -1
  // and w = 0, so it takes the next branch, where s = 4 and x = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // Matrix entries of R = Ry * Rx * Rz.
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r20 = 2 * (q.x * q.z - q.w * q.y);
  // Rounding can push the value slightly past 1, where asin would return NaN.
  float sx = std::clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  // The limit is reached at about 89.74 degrees of X. Beyond it the four entries used here shrink
  // towards zero and their angles become noise.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {  // gimbal lock: fold the Z turn into Y
    // At X = 90 the matrix depends only on Y minus Z, so Y 50 with Z 20 comes back as Y 30 with Z
    // 0, the same rotation.
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close together, sin(th) nears zero and the division below would lose precision, so a
  // normalized straight blend is used instead.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The dot product is the cosine of half the angle, hence the factor 2. A quarter turn against the
// identity gives 0.7071, so 45 degrees doubled. The absolute value makes q and -q count as equal,
// and the minimum keeps rounding out of acos's invalid range.
float angleBetween(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

// Scales first, then rotates, then translates: each rotation column is multiplied by its own axis
// scale, and the translation is left unscaled.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = 2 * (xy + wz) * s.x;
  r.m[2] = 2 * (xz - wy) * s.x;
  r.m[3] = 0;
  r.m[4] = 2 * (xy - wz) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = 2 * (yz + wx) * s.y;
  r.m[7] = 0;
  r.m[8] = 2 * (xz + wy) * s.z;
  r.m[9] = 2 * (yz - wx) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

// The product applies o first and this matrix second.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + rr] * o.m[c * 4 + k];
      r.m[c * 4 + rr] = v;
    }
  return r;
}

// Divides the adjugate, the transposed matrix of cofactors, by the determinant. It works for any
// invertible matrix, not just those from trs().
Mat4 Mat4::inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four finished cofactors: the first column of a times the first row of inv.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix treated as singular yields a default-constructed Mat4. The limit is absolute, so a
  // uniform scale of 1e-7, with determinant 1e-21, falls under it as well.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace ft
