#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class SceneVisuals;
class SceneVisualSettings;

// Shows the blur marker of the sky zone the probe stands over and hides the others, so a level
// can blur the background along some stretches of track.
class ZoneBlur : public eng::ComponentOf<ZoneBlur> {
 public:
  eng::Ptr<SceneVisuals> probe;
  eng::List<eng::Ptr<SceneVisualSettings>> zones;
  // One per zone; empty where the zone has no blur.
  eng::List<eng::Ptr<eng::SceneObject>> markers;

  void Reflect(eng::FieldVisitor& v) override;

  void Tick() override;

 private:
  eng::Ptr<SceneVisualSettings> applied_;
};

}  // namespace game
