#pragma once

#include <cstddef>

namespace eng {

// Memory for scene objects and components. Blocks come from 2 MB stretches that the kernel
// may back with huge pages: a step that reads thousands of colliders and bodies then misses
// the address-translation cache once per stretch rather than once per 4 KB page. Freed blocks
// are kept by size for the next object; the stretches stay with the process. Sanitizer builds
// use the heap directly, so their checks see every object.
class ObjectArena {
 public:
  static void* Allocate(std::size_t bytes);
  static void Free(void* p, std::size_t bytes) noexcept;
};

}  // namespace eng
