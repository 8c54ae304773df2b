#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one seedable generator; the same seed gives the same sequence on every machine.
class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }

  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [min, max), the upper end excluded; returns min when max <= min.
  int Range(int min, int maxExclusive);
  // Uniform in [0, 1], both ends included.
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

}  // namespace eng
