#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// Truncation of a float toward zero, defined for every input (NaN gives 0, out-of-range
// values clamp), where a plain cast would be undefined behaviour.
inline int64_t TruncateClamped(float v, double lo, double hi) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(static_cast<double>(v)), lo, hi));
}
// Money lives in 32-bit integers.
inline int32_t TruncateToInt32(float v) {
  return static_cast<int32_t>(
      TruncateClamped(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
// Transaction amounts and balances are 64-bit; the bound is the largest double below 2^63.
inline int64_t TruncateToInt64(float v) {
  return TruncateClamped(v, -9223372036854774784.0, 9223372036854774784.0);
}

}  // namespace game
