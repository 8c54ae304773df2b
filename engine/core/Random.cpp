#include "engine/core/Random.h"

namespace eng {

float Random::Range(float min, float max) {
  // Mapping the raw 32 bits ourselves keeps the result identical across standard libraries.
  const double u = static_cast<double>(gen_()) / 4294967295.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(gen_() % span));
}

}  // namespace eng
