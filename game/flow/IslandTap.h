#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class MapSceneCam;

// An island of the map: a press on it sends the map's camera to the island's stop.
class IslandTap : public eng::ComponentOf<IslandTap> {
 public:
  eng::Ptr<MapSceneCam> cam;
  int stop = 0;

  void Reflect(eng::FieldVisitor& v) override;

  void OnPointerPress() override;
};

}  // namespace game
