#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

// The settings panel behind the level's gear button: sound and vibration on or off (saved),
// the analytics service's settings view, and restarting the progress after a question. Game
// time stands still while it is open.
class SettingsPanel : public eng::ComponentOf<SettingsPanel> {
 public:
  eng::Ptr<eng::SceneObject> panel;
  // The restart question, shown over the panel.
  eng::Ptr<eng::SceneObject> confirmRestart;
  eng::Ptr<eng::Text> soundText;
  eng::Ptr<eng::Text> vibrationText;

  void Reflect(eng::FieldVisitor& v) override;

  // The gear button.
  void Open();
  void Close();
  bool isOpen() const;
  void ToggleSound();
  void ToggleVibration();
  // Opens the analytics service's settings view through the scene's GameplayController.
  void ShowAnalyticsSettings();
  void AskRestart();
  void CancelRestart();
  // Erases the progress through GameplayController.Restart; the sound and vibration
  // settings are written back, so only the progress starts over.
  void ConfirmRestart();

 private:
  void ShowSettings();
};

}  // namespace game
