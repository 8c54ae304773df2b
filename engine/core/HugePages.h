#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace eng {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// `bytes` (a multiple of 2 MB) on a 2 MB boundary, which the kernel may back with huge pages:
// a walk over it then misses the address-translation cache once per 2 MB rather than once per
// 4 KB page. Freed with std::free; throws std::bad_alloc.
void* AllocateHugePages(std::size_t bytes);

// For tables that a step walks whole at thousands of rows: from 2 MB up their storage comes
// from AllocateHugePages, below it from the heap.
template <class T>
struct HugePageAllocator {
  using value_type = T;

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes, kAlign));
    return static_cast<T*>(AllocateHugePages((bytes + kHugePage - 1) / kHugePage * kHugePage));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kHugePage) {
      ::operator delete(p, kAlign);
    } else {
      std::free(p);
    }
  }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const {
    return true;
  }

 private:
  static constexpr std::align_val_t kAlign{alignof(T)};
};

}  // namespace eng
