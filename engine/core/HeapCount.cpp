#include "engine/core/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifndef TAPDRIVE_SANITIZED

namespace {
std::atomic<long> gAllocations{0};
}

namespace eng {
long HeapAllocations() {
  return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace eng

// The replacements live beside the counter, so whatever reads it counts every allocation.
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// These are the replacements themselves; GCC cannot tell them from a mismatched free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

#else

namespace eng {
long HeapAllocations() {
  return -1;
}
}  // namespace eng

#endif
