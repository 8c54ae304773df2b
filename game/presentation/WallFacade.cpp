/*
 * Shows the bricks exactly while the wall's own mesh exists and is enabled, checked late in each
 * frame.
 */
#include "game/presentation/WallFacade.h"

#include "engine/core/SceneObject.h"
#include "engine/fx/MeshRenderer.h"

namespace game {

void WallFacade::LateTick() {
  if (!bricks) return;
  const auto* mesh = object().GetComponent<eng::MeshRenderer>();
  const bool standing = mesh && mesh->enabled();
  if (bricks->activeSelf() != standing) bricks->SetActive(standing);
}

}  // namespace game
