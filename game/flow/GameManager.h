#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/services/EventParameters.h"

namespace game {

// Runs the game from start to quit: loads the reached level, records success and failure,
// and runs the end-of-level money multiplier and the level-2 upgrader offer. Lives in the
// first scene and survives every scene load.
class GameManager : public eng::ComponentOf<GameManager> {
 public:
  eng::Ptr<eng::SceneObject> successMenu;
  eng::Ptr<eng::SceneObject> failMenu;
  int loopAfter = 2;
  eng::Ptr<eng::SceneObject> upgradermultiplierOffer;
  eng::Ptr<eng::Text> levelNumText;
  eng::Ptr<eng::Text> endLevelMoneyMultpilierText;
  eng::Ptr<eng::SceneObject> multiplierButton;
  float endLevelMultiplier = 0.0f;
  eng::Ptr<eng::SceneObject> nextButton;
  eng::Ptr<eng::SceneObject> splashScreen;

  void OnCreate() override;
  void Reflect(eng::FieldVisitor& v) override;

  void LoadReachedLevel();
  void CloseSplash();
  void Success();
  void ActivateNextButton();
  void Fail();
  void EndLevlMultiplierAddToShown();
  void EndLevelMultiplierSuccess();
  void OfferLevelMultiplier();
  void AddRewardedShownForUpgraderMultiplier();
  void UpgraderMultiplierSuccess();
  void UpgraderMuliplierOfferDenied();

 private:
  void HapticPulse();
  int LevelCounter() const;
  void SendTranstactionEvent();
  void ReportPlayTransaction();

  EventParameters transactionParams_;  // reused by each report
};

}  // namespace game
