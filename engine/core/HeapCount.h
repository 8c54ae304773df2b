#pragma once

namespace eng {

// Heap allocations made through operator new by this process so far, counted with a relaxed
// atomic; -1 where the count is not kept (sanitizer builds keep their own allocator checks).
long HeapAllocations();

}  // namespace eng
