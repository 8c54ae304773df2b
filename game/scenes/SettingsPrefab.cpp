/*
 * Builds the settings and pause panels as hidden full-screen modals and binds their buttons to
 * components on a separate owner object. Each builder adds the component to the owner first, then
 * builds the modal and its rows, hands the component pointers into them and binds the clicks. The
 * click handlers hold the component by reference, so it has to live as long as its buttons can be
 * pressed. The pause menu keeps a pointer to the settings panel, so the settings panel is built
 * first.
 */
#include "game/scenes/SettingsPrefab.h"

#include <string>

#include "engine/core/World.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SettingsPanel.h"
#include "game/scenes/CanvasLayers.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"

namespace game {
namespace {

using namespace prefab;

const glm::vec4 kDim{0.02f, 0.03f, 0.06f, 0.88f};
const glm::vec4 kCard{0.10f, 0.12f, 0.20f, 1.0f};
// Neighbouring rows in the cards are at least 160 apart, so a height of 130 leaves 30 or more
// between them; a taller button needs a wider spacing.
constexpr glm::vec2 kRowButton{680.0f, 130.0f};

// A full-screen layer that takes every press, with a card in its middle.
eng::SceneObject& Modal(eng::World& w, eng::SceneObject& canvas, const std::string& name,
                        CanvasLayer layer, glm::vec2 cardSize, eng::SceneObject*& card) {
  eng::SceneObject& modal = Panel(w, canvas, name, kDim);
  OnLayer(modal, layer);
  card = &Element(w, modal, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
  card->AddComponent<eng::Image>().color = kCard;
  // Hidden straight away, before the caller fills the card; rows added later are therefore built
  // under an inactive parent.
  modal.SetActive(false);
  return modal;
}

eng::Button& Row(eng::World& w, eng::SceneObject& card, const std::string& name,
                 const std::string& title, float y, glm::vec4 color) {
  return Button(w, card, name, title, {0.5f, 0.5f}, {0.0f, y}, kRowButton, color);
}

// Passes true so that the search takes in inactive objects, as the modal is already hidden when
// this runs. The result is dereferenced unchecked: the button must have a text below it.
eng::Text& TitleOf(eng::Button& b) {
  return *b.object().GetComponentInChildren<eng::Text>(true);
}

// The restart question over the settings card; it takes every press while shown.
eng::SceneObject& RestartQuestion(eng::World& w, eng::SceneObject& modal, SettingsPanel& s) {
  // A child of the settings modal, so hiding the modal hides the question too, and it needs no
  // layer of its own.
  eng::SceneObject& ask = Panel(w, modal, "ConfirmRestart", kDim);
  eng::SceneObject& card = Element(w, ask, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 700.0f});
  card.AddComponent<eng::Image>().color = kCard;
  Label(w, card, "Title", "Restart progress?", {0.5f, 0.5f}, {0.0f, 250.0f}, {780.0f, 100.0f}, 64);
  // Wrapped over lines rather than shrunk to one: it is read, not glanced at.
  Label(w, card, "Text", "You start again at level 1. Your money, car and board are lost.",
        {0.5f, 0.5f}, {0.0f, 100.0f}, {760.0f, 160.0f}, 44)
      .minFontSize = 40;
  eng::Button& yes = Row(w, card, "RestartButton", "Restart", -80.0f, palette::kDanger);
  eng::Button& no = Row(w, card, "CancelButton", "Cancel", -240.0f, palette::kDecline);
  OnClick(yes, s, "ConfirmRestart", [&s] { s.ConfirmRestart(); });
  OnClick(no, s, "CancelRestart", [&s] { s.CancelRestart(); });
  ask.SetActive(false);
  return ask;
}

}  // namespace

SettingsPanel& BuildSettingsPanel(eng::World& world, eng::SceneObject& canvas,
                                  eng::SceneObject& owner) {
  auto& s = owner.AddComponent<SettingsPanel>();
  eng::SceneObject* card = nullptr;
  eng::SceneObject& modal =
      Modal(world, canvas, "SettingsMenu", CanvasLayer::settings, {860.0f, 1180.0f}, card);
  Label(world, *card, "Title", "Settings", {0.5f, 0.5f}, {0.0f, 480.0f}, {780.0f, 110.0f}, 72);
  eng::Button& sound = Row(world, *card, "SoundButton", "Sound: On", 300.0f, palette::kVideo);
  eng::Button& vibration =
      Row(world, *card, "VibrationButton", "Vibration: On", 140.0f, palette::kVideo);
  eng::Button& analytics =
      Row(world, *card, "AnalyticsButton", "Analytics settings", -20.0f, palette::kVideo);
  eng::Button& restart =
      Row(world, *card, "RestartButton", "Restart progress", -180.0f, palette::kDanger);
  // Close stands 240 below Restart progress, not the usual 160, which sets it apart from the rows
  // above.
  eng::Button& close = Row(world, *card, "CloseButton", "Close", -420.0f, palette::kGo);
  s.panel = &modal;
  s.soundText = &TitleOf(sound);
  s.vibrationText = &TitleOf(vibration);
  // Needs the component to exist already, since the question's buttons bind to it as well.
  s.confirmRestart = &RestartQuestion(world, modal, s);
  OnClick(sound, s, "ToggleSound", [&s] { s.ToggleSound(); });
  OnClick(vibration, s, "ToggleVibration", [&s] { s.ToggleVibration(); });
  OnClick(analytics, s, "ShowAnalyticsSettings", [&s] { s.ShowAnalyticsSettings(); });
  OnClick(restart, s, "AskRestart", [&s] { s.AskRestart(); });
  OnClick(close, s, "Close", [&s] { s.Close(); });
  return s;
}

PauseMenu& BuildPauseMenu(eng::World& world, eng::SceneObject& canvas, eng::SceneObject& owner,
                          SettingsPanel& settings) {
  auto& p = owner.AddComponent<PauseMenu>();
  eng::SceneObject* card = nullptr;
  eng::SceneObject& modal =
      Modal(world, canvas, "PauseMenu", CanvasLayer::pause, {760.0f, 560.0f}, card);
  Label(world, *card, "Title", "Paused", {0.5f, 0.5f}, {0.0f, 150.0f}, {680.0f, 120.0f}, 88);
  eng::Button& resume = Row(world, *card, "ResumeButton", "Resume", -110.0f, palette::kGo);
  p.panel = &modal;
  p.settings = &settings;
  OnClick(resume, p, "Resume", [&p] { p.Resume(); });
  return p;
}

}  // namespace game
