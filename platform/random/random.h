// The one random number generator behind every draw of the game.
//
// xoshiro128** seeded through splitmix64: integer arithmetic only, so a seed gives the same
// sequence on every compiler, standard library and on the web. (std::uniform_*_distribution is
// avoided on purpose: its results differ between standard libraries.)
//
// `Random` is the global generator the game draws from; make a `RandomGenerator` of your own
// for a separate, independent stream.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class RandomGenerator {
 public:
  RandomGenerator() { Seed(0); }
  explicit RandomGenerator(uint64_t seed) { Seed(seed); }

  void Seed(uint64_t seed);

  // The next raw 32 bits.
  uint32_t NextUInt32();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max], both ends included; the order of the bounds does not matter.
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [min, max): max is never returned; when max <= min, returns min.
  int Range(int minInclusive, int maxExclusive);
  // A rotation drawn uniformly from all rotations (Shoemake's method, three draws).
  Quaternion RotationUniform();

 private:
  uint32_t s_[4];
};

class Random {
 public:
  static RandomGenerator& Global();

  static void Seed(uint64_t seed) { Global().Seed(seed); }
  static float Value() { return Global().Value(); }
  static float Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
  static int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
  static Quaternion RotationUniform() { return Global().RotationUniform(); }
};

}  // namespace platform
