/*
 * Boils the world and its store down to one 64-bit number by hashing the text of their JSON dumps.
 */
#include "engine/runner/StateHash.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/runner/StateDump.h"

namespace eng {
namespace {

// FNV-1a: simple, fixed, the same on every machine.
uint64_t Fnv1a(const std::string& text, uint64_t hash = 14695981039346656037ull) {
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

uint64_t HashState(World& world) {
  // The world's hash is the starting value for the store's, so both texts feed one result.
  return Fnv1a(DumpStore(world.store()).dump(), Fnv1a(DumpState(world).dump()));
}

std::string HashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace eng
