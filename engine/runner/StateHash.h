#pragma once

#include <cstdint>
#include <string>

#include "engine/core/FrameSystem.h"

namespace eng {

class World;

// A hash of everything dump-state and dump-store show: every object, its transform and its
// components' reflected fields, and the store. Two runs that end in the same state agree.
uint64_t HashState(World& world);
// As sixteen hex digits.
std::string HashText(uint64_t hash);

// Keeps the hash of the state the world is in as its scene goes away; the last one is the
// state at shutdown, after the quit hooks, just before everything is destroyed.
class EndStateHash final : public FrameSystem {
 public:
  void SceneUnloading(World& world) override { hash_ = HashState(world); }
  uint64_t hash() const { return hash_; }

 private:
  uint64_t hash_ = 0;
};

}  // namespace eng
