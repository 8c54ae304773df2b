#include "game/flow/PauseMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/flow/SavedState.h"
#include "game/flow/SettingsPanel.h"

namespace game {

void PauseMenu::Reflect(eng::FieldVisitor& v) {
  v("panel", panel)("settings", settings);
}

void PauseMenu::Tick() {
  const eng::Input* input = world().GetSystem<eng::Input>();
  const bool settingsOpen = settings && settings->isOpen();
  // Outside a level (the map, the test drive) Escape belongs to the scene itself.
  // Level scenes start at the default reached level.
  const bool inLevel = world().sceneIndex() >= saved::reachedLevel.def;
  if (input && inLevel && input->GetKeyDown(eng::Key::Escape)) {
    if (panel->activeSelf()) {
      Resume();
    } else if (settingsOpen) {
      settings->Close();
    } else {
      Pause();
    }
    return;
  }
  if (world().time().paused && !settingsOpen && !panel->activeSelf()) panel->SetActive(true);
}

void PauseMenu::Pause() {
  panel->SetActive(true);
  world().time().paused = true;
}

void PauseMenu::Resume() {
  panel->SetActive(false);
  world().time().paused = false;
}

}  // namespace game
