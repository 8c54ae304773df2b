/*
 * Shows a short popup for a raised car part. Visualize counts its calls and ignores the start-up
 * ones; after that it sets the two level labels, turns on the icon that matches type and plays the
 * animation. GetUp follows duration seconds later with the second clip.
 */
#include "game/board/UpgradeVisualizer.h"

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/car/CarLevelManager.h"
#include "game/services/RemoteSettings.h"

namespace game {

void UpgradeVisualizer::Reflect(eng::FieldVisitor& v) {
  v("reachedLevelText", reachedLevelText)("previousLevelText", previousLevelText)(
      "nitroUI", nitroUI)("wheelUI", wheelUI)("rollerUI", rollerUI)("engineUI", engineUI)(
      "visualisenumber", visualisenumber)("duration", duration);
}

void UpgradeVisualizer::OnFirstFrame() {
  const RemoteSettings* remote = world().GetSystem<RemoteSettings>();
  duration = remote ? remote->Get(remote::upgradePopupDuration) : 0.0f;
  // Zero means no remote value. Whatever the field held before this frame is overwritten either
  // way.
  if (duration == 0.0f) duration = kDefaultDuration;
}

void UpgradeVisualizer::Visualize(int reachedLevel, const std::string& type) {
  visualisenumber += 1;
  // The car's start-up restore calls once per part: nitro, wheel, engine, and roller only when
  // the car has roller looks. All of them stay silent, so a level never opens with a popup.
  const CarLevelManager* car = world().FindObjectOfType<CarLevelManager>();
  // Without roller looks the fourth call is the first to show a popup; with them it is the fifth.
  const int silent = kSilentCalls + (car && !car->rollers.empty() ? 1 : 0);
  if (visualisenumber <= silent) return;
  // The icon of the previous popup may still be on. An unknown type ends with labels but no icon.
  nitroUI->SetActive(false);
  engineUI->SetActive(false);
  rollerUI->SetActive(false);
  wheelUI->SetActive(false);
  previousLevelText->text = "lv." + eng::FormatInt(reachedLevel - 1);
  reachedLevelText->text = "lv." + eng::FormatInt(reachedLevel);
  if (type == "nitro") {
    nitroUI->SetActive(true);
  } else if (type == "wheel") {
    wheelUI->SetActive(true);
  } else if (type == "roller") {
    rollerUI->SetActive(true);
  } else if (type == "engine") {
    engineUI->SetActive(true);
  }
  eng::Deref(object().GetComponent<eng::Animation>(), "Animation").Play();
  Invoke("GetUp", duration, [this] { GetUp(); });
}

void UpgradeVisualizer::GetUp() {
  eng::Deref(object().GetComponent<eng::Animation>(), "Animation").Play("UPGRADEVIS 1");
}

}  // namespace game
