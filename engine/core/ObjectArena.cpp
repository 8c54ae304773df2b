#include "engine/core/ObjectArena.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/HugePages.h"

namespace eng {
namespace {

#ifdef TAPDRIVE_SANITIZED
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStretch = kHugePage;
constexpr std::size_t kGrain = 16;  // malloc's own alignment, so every type fits
// Blocks of a line or more take whole lines and start on one, so a type can keep what a step
// reads of thousands of objects within one line.
constexpr std::size_t kLine = 64;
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
  void* p = AllocateHugePages(kStretch);
  a.stretches.push_back(p);
  a.next = static_cast<char*>(p);
  a.end = a.next + kStretch;
}

// The size class of a block of `bytes`: its size rounded up to the grain, or to whole lines.
std::size_t ClassSize(std::size_t bytes) {
  if (bytes >= kLine) return (bytes + kLine - 1) / kLine * kLine;
  return bytes == 0 ? kGrain : (bytes + kGrain - 1) / kGrain * kGrain;
}

void Push(Arena& a, void* p, std::size_t size) {
  auto* block = static_cast<FreeBlock*>(p);
  block->next = a.free[size / kGrain];
  a.free[size / kGrain] = block;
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
  // The gap up to a line's start is a smaller block for later.
  const std::size_t gap =
      size >= kLine ? (kLine - reinterpret_cast<std::uintptr_t>(a.next) % kLine) % kLine : 0;
  if (static_cast<std::size_t>(a.end - a.next) < gap + size) {
    NewStretch(a);
  } else if (gap > 0) {
    Push(a, a.next, gap);
    a.next += gap;
  }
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
  Push(a, p, ClassSize(bytes));
}

}  // namespace eng
