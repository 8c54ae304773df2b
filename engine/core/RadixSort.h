#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Sorts `keys` ascending in linear time: one counting pass per byte, lowest first, and none for
// a byte that every key shares. `scratch` is working room; both keep their capacity, so a
// caller that sorts every frame allocates only while its counts grow.
void RadixSort(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch);

// A float as an unsigned key in the same order (-0 and +0 alike; NaNs sort after +infinity).
uint32_t SortableFloat(float f);

}  // namespace eng
