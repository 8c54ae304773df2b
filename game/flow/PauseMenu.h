#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class SettingsPanel;

// Stops game time and shows the pause panel: on Escape, or when something else paused the
// game with no panel to show for it (the window lost the focus or was minimised). Escape
// again, or the panel's button, resumes where the game stopped; Escape with the settings
// panel open closes that instead.
class PauseMenu : public eng::ComponentOf<PauseMenu> {
 public:
  eng::Ptr<eng::SceneObject> panel;
  eng::Ptr<SettingsPanel> settings;

  void Reflect(eng::FieldVisitor& v) override;
  void Tick() override;

  void Pause();
  // The resume button.
  void Resume();
};

}  // namespace game
