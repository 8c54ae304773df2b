#include "engine/core/ObjectArena.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace eng {
namespace {

#ifdef TAPDRIVE_SANITIZED
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStretch = std::size_t{2} << 20;
constexpr std::size_t kGrain = 16;  // malloc's own alignment, so every type fits
constexpr std::size_t kLargest = 2048;

struct FreeBlock {
  FreeBlock* next;
};

struct Arena {
  std::mutex mutex;
  std::array<FreeBlock*, kLargest / kGrain + 1> free{};
  char* next = nullptr;
  char* end = nullptr;
  std::vector<void*> stretches;  // never given back: freed blocks are reused instead
};

// Never destroyed: objects may still be freed while statics are torn down.
Arena& TheArena() {
  static Arena* arena = new Arena;
  return *arena;
}

void NewStretch(Arena& a) {
  void* p = std::aligned_alloc(kStretch, kStretch);
  if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(p, kStretch, MADV_HUGEPAGE);  // a hint: without huge pages it is ordinary memory
#endif
  a.stretches.push_back(p);
  a.next = static_cast<char*>(p);
  a.end = a.next + kStretch;
}

// The size class of a block of `bytes`: its size rounded up to the grain.
std::size_t ClassSize(std::size_t bytes) {
  return bytes == 0 ? kGrain : (bytes + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

void* ObjectArena::Allocate(std::size_t bytes) {
  if (!kPooled || bytes > kLargest) return ::operator new(bytes);
  const std::size_t size = ClassSize(bytes);
  Arena& a = TheArena();
  std::lock_guard lock(a.mutex);
  FreeBlock*& head = a.free[size / kGrain];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  if (static_cast<std::size_t>(a.end - a.next) < size) NewStretch(a);
  void* p = a.next;
  a.next += size;
  return p;
}

void ObjectArena::Free(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (!kPooled || bytes > kLargest) {
    ::operator delete(p);
    return;
  }
  Arena& a = TheArena();
  std::lock_guard lock(a.mutex);
  FreeBlock*& head = a.free[ClassSize(bytes) / kGrain];
  auto* block = static_cast<FreeBlock*>(p);
  block->next = head;
  head = block;
}

}  // namespace eng
