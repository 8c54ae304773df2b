/*
 * Runs a settings popup that stops game time while it is shown, flips two integer preferences in
 * the world's store, and forwards the other actions to the scene's GameplayController. Each toggle
 * writes the store first and then rebuilds both labels from it, so the text follows what was saved
 * and no copy is kept here. Erasing progress takes two steps, and only ConfirmRestart touches the
 * saved progress.
 */
#include "game/flow/SettingsPanel.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/board/GameplayController.h"
#include "game/flow/SavedState.h"

namespace game {
namespace {

// The settings that outlive a restart of the progress, in one place.
constexpr IntKey kKeptSettings[] = {saved::soundOn, saved::vibrationOn};

void Toggle(eng::PrefStore& store, IntKey key) {
  // Every nonzero value counts as on, so a stored 5 becomes 0 and the next call stores 1.
  Write(store, key, Read(store, key) == 0 ? 1 : 0);
}

std::string OnOff(const char* what, int value) {
  return std::string(what) + (value == 0 ? ": Off" : ": On");
}

GameplayController* Controller(eng::World& world, const char* action) {
  auto* c = world.FindObjectOfType<GameplayController>();
  if (!c) eng::Log::Write(std::string("settings: no level is loaded to ") + action);
  return c;
}

}  // namespace

void SettingsPanel::Reflect(eng::FieldVisitor& v) {
  v("panel", panel)("confirmRestart", confirmRestart)("soundText", soundText)("vibrationText",
                                                                              vibrationText);
}

void SettingsPanel::Open() {
  // Close leaves the question as it was, so one still open from the last visit is hidden here.
  confirmRestart->SetActive(false);
  ShowSettings();
  panel->SetActive(true);
  world().time().paused = true;
}

void SettingsPanel::Close() {
  panel->SetActive(false);
  world().time().paused = false;
}

bool SettingsPanel::isOpen() const {
  return panel && panel->activeSelf();
}

void SettingsPanel::ToggleSound() {
  Toggle(world().store(), saved::soundOn);
  ShowSettings();
}

void SettingsPanel::ToggleVibration() {
  Toggle(world().store(), saved::vibrationOn);
  ShowSettings();
}

void SettingsPanel::ShowAnalyticsSettings() {
  if (GameplayController* c = Controller(world(), "show the analytics settings")) c->ShowSettings();
}

void SettingsPanel::AskRestart() {
  confirmRestart->SetActive(true);
}

void SettingsPanel::CancelRestart() {
  confirmRestart->SetActive(false);
}

void SettingsPanel::ConfirmRestart() {
  GameplayController* c = Controller(world(), "restart");
  // With no level loaded nothing is closed or written, and the question stays up.
  if (!c) return;
  eng::PrefStore& store = world().store();
  std::optional<int> kept[std::size(kKeptSettings)];
  for (size_t i = 0; i < std::size(kKeptSettings); ++i) {
    // A key that was never saved stays empty here and is skipped below, so it does not turn into
    // an explicit value.
    if (store.HasKey(kKeptSettings[i].key)) kept[i] = Read(store, kKeptSettings[i]);
  }
  // Lifts the pause first, so time is running when Restart is called.
  Close();
  c->Restart();
  for (size_t i = 0; i < std::size(kKeptSettings); ++i) {
    if (kept[i]) Write(store, kKeptSettings[i], *kept[i]);
  }
}

void SettingsPanel::ShowSettings() {
  const eng::PrefStore& store = world().store();
  soundText->text = OnOff("Sound", Read(store, saved::soundOn));
  vibrationText->text = OnOff("Vibration", Read(store, saved::vibrationOn));
}

}  // namespace game
