/*
 * Leaves for the map scene on request.
 */
#include "game/flow/MapButton.h"

#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "game/board/GameplayController.h"
#include "game/flow/GameManager.h"

namespace game {

namespace {
constexpr int kMapScene = 2;
}

void MapButton::Reflect(eng::FieldVisitor& v) {
  v("gM", gM);
}

void MapButton::OnFirstFrame() {
  gM = world().FindObjectOfType<GameManager>();
}

void MapButton::loadMapScene() {
  // The board is saved first, so the sync request and the scene change both come after it; a scene
  // with no board skips this step.
  if (auto* board = world().FindObjectOfType<GameplayController>()) board->SaveDocks();
  world().store().RequestSync();
  world().LoadScene(kMapScene);
}

}  // namespace game
