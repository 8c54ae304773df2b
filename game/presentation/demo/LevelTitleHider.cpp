/*
 * Hides the level title on enable and remembers it in hidden_, so that disabling restores just
 * what was hidden here.
 */
#include "game/presentation/demo/LevelTitleHider.h"

#include "engine/core/World.h"
#include "game/flow/GameManager.h"

namespace game {

void LevelTitleHider::OnEnable() {
  const GameManager* gm = world().FindObjectOfType<GameManager>();
  eng::Text* title = gm ? gm->levelNumText.get() : nullptr;
  // A title already inactive is not remembered, so it stays hidden afterwards.
  if (!title || !title->object().activeSelf()) return;
  hidden_ = &title->object();
  hidden_->SetActive(false);
}

void LevelTitleHider::OnDisable() {
  if (eng::SceneObject* title = hidden_.get()) title->SetActive(true);
  hidden_ = nullptr;
}

}  // namespace game
