// The one random source of the runtime; seeded for reproducible runs.
//
//   int i = Random::range(0, 4);           // 0..3: the upper bound is excluded
//   float f = Random::range(0.5f, 2.0f);   // 0.5..2.0: both bounds included
//
// The generator is our own (xoshiro256**) so a seed gives the same draws on every
// platform and standard library.
#pragma once

#include <cstdint>

namespace ft {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next();
  // lo..hi-1; an empty range (hi <= lo) gives lo.
  int range(int lo, int hi);
  // lo..hi, both included; reversed bounds are swapped.
  float range(float lo, float hi);
  // 0..1, both included.
  float value();

 private:
  uint64_t s_[4];
};

namespace Random {
int range(int lo, int hi);
float range(float lo, float hi);
float value();
}  // namespace Random

}  // namespace ft
