/*
 * Checks eng::RadixSort against std::sort on seeded random 64-bit keys, and checks that
 * eng::SortableFloat gives results that order as the floats themselves do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/RadixSort.h"
#include "engine/core/Random.h"

namespace {

TEST(RadixSortTest, SortsAsAComparisonSortDoesAtEverySize) {
  struct Case {
    size_t count;
    uint64_t mask;  // which bits vary: shared bytes take no pass
  };
  const Case cases[] = {{0, ~0ull},    {1, ~0ull},         {100, ~0ull},
                        {5000, ~0ull}, {5000, 0xff00ff00}, {9000, 0x3fff00003fffcull},
                        {6000, 0x1},   {4096, 0}};
  eng::Random random(7);
  for (const Case& c : cases) {
    std::vector<uint64_t> keys(c.count), scratch;
    for (uint64_t& k : keys) {
      // One draw spans about 30 bits, so three are placed at bits 34, 4 and 0 to reach the whole
      // key.
      const uint64_t bits = static_cast<uint64_t>(random.Range(0, 1 << 30)) << 34 ^
                            static_cast<uint64_t>(random.Range(0, 1 << 30)) << 4 ^
                            static_cast<uint64_t>(random.Range(0, 16));
      // Bits outside the mask are the same in every key. Mask 0x1 leaves two distinct values, so
      // 6000 keys are nearly all duplicates, and mask 0 makes all 4096 equal.
      k = 0x5a5a5a5a5a5a5a5aull ^ (bits & c.mask);
    }
    std::vector<uint64_t> expected = keys;
    std::sort(expected.begin(), expected.end());
    eng::RadixSort(keys, scratch);
    EXPECT_EQ(keys, expected) << c.count << " keys, mask " << std::hex << c.mask;
  }
}

TEST(RadixSortTest, SortableFloatKeepsTheOrderOfFloats) {
  const float ordered[] = {-std::numeric_limits<float>::infinity(),
                           -1e30f,
                           -2.5f,
                           -std::numeric_limits<float>::denorm_min(),
                           0.0f,
                           std::numeric_limits<float>::denorm_min(),
                           1.0f,
                           1.0000001f,
                           3e38f,
                           std::numeric_limits<float>::infinity()};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i)
    EXPECT_LT(eng::SortableFloat(ordered[i]), eng::SortableFloat(ordered[i + 1])) << ordered[i];
  // The two zeros differ in their sign bit but compare equal as floats, so they must not sort
  // apart.
  EXPECT_EQ(eng::SortableFloat(-0.0f), eng::SortableFloat(0.0f));
  // NaN has no place in the order of floats; here it must come after infinity.
  EXPECT_GT(eng::SortableFloat(std::numeric_limits<float>::quiet_NaN()),
            eng::SortableFloat(std::numeric_limits<float>::infinity()));
}

}  // namespace
