#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"

namespace eng {
class World;
}

namespace game {

// Upgraders copied from the template while the level loads, and the ones fitted or merged away
// taken back, so that buying, merging and fitting make no objects while the level plays.
class UpgraderPool {
 public:
  // `count` new copies, hidden under a holder beneath `owner`; room to take back as many again.
  void Warm(eng::World& w, const eng::SceneObject& source, eng::SceneObject& owner, size_t count);
  // An upgrader under `parent` at the world pose, as a new copy of `source` would be: a spare
  // one, or a new copy when none is left.
  eng::SceneObject& Take(eng::World& w, const eng::SceneObject& source, eng::SceneObject& parent,
                         const glm::vec3& position, const glm::quat& rotation);
  // A hidden upgrader no longer used; destroyed when the pool is full or was never warmed.
  void Give(eng::World& w, eng::SceneObject& upgrader);

  size_t spare() const { return spare_.size(); }

 private:
  eng::Ptr<eng::SceneObject> holder_;
  eng::List<eng::Ptr<eng::SceneObject>> spare_;
};

}  // namespace game
