/*
 * Draws random integers and floats from one generator whose state words are filled by reseed() and
 * advanced by next(). Every draw goes through next(), so the same seed and order of calls repeat
 * the same results. The free functions use the current world's source.
 */
#include "core/random.h"

#include "core/world.h"

namespace ft {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void RandomSource::reseed(uint64_t seed) {
  for (auto& s : s_) s = splitmix(seed);
}

uint64_t RandomSource::next() {
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int RandomSource::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The upper bound is left out: lo = -2 and hi = 3 give a span of 5, remainders 0 to 4 and
  // results -2 to 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float RandomSource::value() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
  return static_cast<float>(next() >> 40) / 16777215.0f;
}

float RandomSource::range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  float v = lo + (hi - lo) * value();
  // Rounding in the line above can land just past hi.
  return v > hi ? hi : v;
}

namespace Random {
int range(int lo, int hi) {
  return World::current()->random().range(lo, hi);
}
float range(float lo, float hi) {
  return World::current()->random().range(lo, hi);
}
float value() {
  return World::current()->random().value();
}
}  // namespace Random

}  // namespace ft
