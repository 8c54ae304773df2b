#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class AdService;
class CarLevelManager;

// The offer inside a question mark's canvas: one car part one level up for a rewarded video.
class QuestionUpgrader : public eng::ComponentOf<QuestionUpgrader> {
 public:
  eng::Ptr<eng::SceneObject> whenUpgradable;
  eng::Ptr<eng::SceneObject> whenNotUpgradable;
  std::string upgraderType;
  eng::Ptr<eng::SceneObject> loadingAdUI;
  eng::Ptr<eng::Button> uBtton;
  eng::Ptr<CarLevelManager> clm;
  eng::Ptr<eng::Text> previousLevel;
  eng::Ptr<eng::Text> nextLevel;
  eng::Ptr<eng::SceneObject> parent;

  static constexpr int kTopLevel = 4;

  void Reflect(eng::FieldVisitor& v) override;

  // Runs when the canvas is first shown, so it reads the levels the car has on arrival.
  void OnFirstFrame() override;
  void OnDisable() override;

  // The watch button.
  void AddRewardToRewardedShownEvent();
  // Handler of the rewarded-video-shown event.
  void GetReward();
  // Handler of the rewarded-video-closed event.
  void AdClosed();

 private:
  eng::Routine CheckAd();
  AdService& Ads() const;
  // The car's level of this part; false for a part the offer does not know.
  bool PartLevel(int& level) const;
  void SetPartLevel(int level);
  void Report(const char* event);
};

}  // namespace game
