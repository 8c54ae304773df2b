#include "game/flow/IslandTap.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/flow/MapSceneCam.h"

namespace game {

void IslandTap::Reflect(eng::FieldVisitor& v) {
  v("cam", cam)("stop", stop);
}

void IslandTap::OnPointerPress() {
  // A press on a map button over the island belongs to the button.
  const eng::Input* input = world().GetSystem<eng::Input>();
  if (input && input->IsOverInterface(0)) return;
  cam->SetTarget(stop);
}

}  // namespace game
