#pragma once

namespace bench {

// Heap allocations made by this process so far; benchmarks diff it around the code they time.
long Allocations();

}  // namespace bench
