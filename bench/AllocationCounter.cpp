/*
 * Forwards to the engine's heap count, keeping that dependency behind one function.
 */
#include "bench/AllocationCounter.h"

#include "engine/core/HeapCount.h"

namespace bench {
long Allocations() {
  return eng::HeapAllocations();
}
}  // namespace bench
