#include "engine/core/RadixSort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr int kBytes = 8;
constexpr int kDigits = 256;
// Below it the counting passes cost more than a comparison sort; both give the same order.
constexpr size_t kMinRadixKeys = 4096;

}  // namespace

void RadixSort(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch) {
  const size_t n = keys.size();
  if (n < kMinRadixKeys) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  // Only the bytes in which some keys differ take a pass.
  uint64_t differ = 0;
  for (uint64_t k : keys)
    differ |= k ^ keys[0];
  std::array<int, kBytes> passes{};
  int passCount = 0;
  for (int b = 0; b < kBytes; ++b) {
    if ((differ >> (8 * b)) & 0xff) passes[passCount++] = b;
  }
  std::array<std::array<uint32_t, kDigits>, kBytes> counts;
  for (int p = 0; p < passCount; ++p)
    counts[p].fill(0);
  for (uint64_t k : keys) {
    for (int p = 0; p < passCount; ++p)
      ++counts[p][(k >> (8 * passes[p])) & 0xff];
  }
  scratch.resize(n);
  uint64_t* from = keys.data();
  uint64_t* to = scratch.data();
  for (int p = 0; p < passCount; ++p) {
    std::array<uint32_t, kDigits>& count = counts[p];
    const int shift = 8 * passes[p];
    uint32_t sum = 0;
    for (uint32_t& c : count) {
      const uint32_t here = c;
      c = sum;
      sum += here;
    }
    for (size_t i = 0; i < n; ++i)
      to[count[(from[i] >> shift) & 0xff]++] = from[i];
    std::swap(from, to);
  }
  if (from != keys.data()) keys.swap(scratch);
}

uint32_t SortableFloat(float f) {
  if (f == 0.0f) f = 0.0f;
  if (std::isnan(f)) return 0xffffffffu;
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);  // the web build's library has no std::bit_cast
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

}  // namespace eng
