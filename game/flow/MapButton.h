#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class GameManager;

// Opens the level map, saving the board first.
class MapButton : public eng::ComponentOf<MapButton> {
 public:
  eng::Ptr<GameManager> gM;

  void OnFirstFrame() override;
  void Reflect(eng::FieldVisitor& v) override;

  void loadMapScene();
};

}  // namespace game
