/*
 * Draws one full-screen panel at a time over the game and keeps the pointer from the game while it
 * shows. Paint prefers the ad to the settings view and stores where it drew the close button;
 * Pointer tests against that stored rectangle, so a panel must be painted before its button can be
 * hit. Whether an ad shows is asked of the ad service on each call, while the settings view is a
 * flag kept here, so an ad covers open settings and they return once it ends.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/UiBatch.h"
#include "engine/ui/Format.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"

namespace game {
namespace {

constexpr glm::vec4 kShade{0.04f, 0.05f, 0.08f, 0.96f};
constexpr glm::vec4 kCard{0.18f, 0.42f, 0.86f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kDim{0.75f, 0.78f, 0.85f, 1.0f};
constexpr glm::vec4 kButton{0.25f, 0.27f, 0.32f, 1.0f};

eng::ScreenRect Centered(glm::vec2 centre, glm::vec2 size) {
  return {centre - size * 0.5f, size};
}

}  // namespace

AdOverlay::AdOverlay(AdService* ads, PublisherAnalytics* analytics)
    : ads_(ads), analytics_(analytics) {
  if (analytics_) analytics_->settingsView = [this] { ShowSettings(); };
}

AdOverlay::~AdOverlay() {
  // The service outlives the window in main; it must not call back into a dead panel.
  if (analytics_) analytics_->settingsView = nullptr;
}

bool AdOverlay::adShowing() const {
  // A missing service counts as no ad, which is why the code behind this test uses ads_ without
  // checking it.
  return ads_ && ads_->showing() != AdService::Showing::none;
}

void AdOverlay::Paint(eng::UiBatch& ui) {
  // A 1080 x 1920 screen gives a unit of 2; a 1920 x 1080 one gives 1.125, the height being the
  // tighter limit.
  const glm::vec2 screen(ui.screenSize());
  // Sizes follow the screen as a 540 x 960 portrait fits inside it, so the panels look alike
  // in any window and their texts fit a tall, narrow one.
  const float unit = std::min(screen.y / 960.0f, screen.x / 540.0f);
  if (adShowing()) {
    PaintAd(ui, screen, unit);
  } else if (settingsOpen_) {
    PaintSettings(ui, screen, unit);
  }
}

void AdOverlay::PaintAd(eng::UiBatch& ui, glm::vec2 screen, float unit) {
  const bool rewarded = ads_->showing() == AdService::Showing::rewarded;
  // Rounds up, so 2.3 seconds left reads 3; the small offset keeps 3.0000004 from reading 4.
  const int left = static_cast<int>(std::ceil(ads_->secondsLeft() - 1e-6));
  ui.Rect({{0, 0}, screen}, kShade);
  const eng::ScreenRect card =
      Centered(screen * glm::vec2(0.5f, 0.55f), {screen.x * 0.84f, screen.y * 0.36f});
  ui.Rect(card, kCard);
  ui.Text({card.min + glm::vec2(0, card.size.y * 0.55f), {card.size.x, card.size.y * 0.4f}},
          rewarded ? "Rewarded video" : "Advertisement", 44 * unit,
          eng::TextAlignment::MiddleCenter, kWhite);
  ui.Text({card.min + glm::vec2(0, card.size.y * 0.2f), {card.size.x, card.size.y * 0.3f}},
          "A simulated ad", 26 * unit, eng::TextAlignment::MiddleCenter, kDim);
  const std::string countdown =
      (rewarded ? "Reward in " : "Ends in ") + eng::FormatInt(left < 0 ? 0 : left);
  ui.Text({{0, card.min.y - 110 * unit}, {screen.x, 80 * unit}}, countdown, 40 * unit,
          eng::TextAlignment::MiddleCenter, kWhite);
  if (rewarded) {
    ui.Text({{0, card.min.y - 170 * unit}, {screen.x, 50 * unit}}, "Closing now gives no reward",
            22 * unit, eng::TextAlignment::MiddleCenter, kDim);
  }
  // y grows upward, so this is the top right corner: a 64 unit square inset by 86 leaves a 22 unit
  // margin.
  adClose_ = {{screen.x - 86 * unit, screen.y - 86 * unit}, glm::vec2(64 * unit)};
  ui.Rect(adClose_, kButton);
  ui.Text(adClose_, "X", 38 * unit, eng::TextAlignment::MiddleCenter, kWhite);
}

void AdOverlay::PaintSettings(eng::UiBatch& ui, glm::vec2 screen, float unit) {
  ui.Rect({{0, 0}, screen}, kShade);
  const eng::ScreenRect card = Centered(screen * 0.5f, {screen.x * 0.86f, screen.y * 0.42f});
  ui.Rect(card, {0.95f, 0.95f, 0.97f, 1.0f});
  const glm::vec4 ink{0.1f, 0.1f, 0.14f, 1.0f};
  ui.Text({card.min + glm::vec2(20 * unit, card.size.y - 110 * unit),
           {card.size.x - 40 * unit, 90 * unit}},
          "Analytics settings", 40 * unit, eng::TextAlignment::MiddleCenter, ink);
  // The text box keeps 130 units clear at both ends: the title takes 20 to 110 from the top, the
  // button 35 to 105 from the bottom.
  ui.Text({card.min + glm::vec2(30 * unit, 130 * unit),
           {card.size.x - 60 * unit, card.size.y - 260 * unit}},
          "Play reports stay on this device: they are written to the telemetry file in the "
          "game's data folder and sent nowhere.",
          24 * unit, eng::TextAlignment::UpperLeft, ink);
  settingsClose_ = Centered({screen.x * 0.5f, card.min.y + 70 * unit}, {220 * unit, 70 * unit});
  ui.Rect(settingsClose_, kCard);
  ui.Text(settingsClose_, "Close", 32 * unit, eng::TextAlignment::MiddleCenter, kWhite);
}

bool AdOverlay::Pointer(int finger, glm::vec2 position, bool down) {
  const bool ad = adShowing();
  if (!ad && !settingsOpen_) {
    // Drops a press whose panel went away by itself, so it cannot count towards a panel that opens
    // later.
    held_ = pressedClose_ = false;
    return false;
  }
  // Other fingers are kept from the game but cannot work the button.
  if (finger != 0) return true;
  const eng::ScreenRect& close = ad ? adClose_ : settingsClose_;
  // A close is a press and a release on the button, like any button.
  if (down && !held_) {
    // Only the first down event decides; sliding onto the button with the finger already down does
    // not close.
    held_ = true;
    pressedClose_ = close.Contains(position);
  } else if (!down && held_) {
    held_ = false;
    const bool clicked = pressedClose_ && close.Contains(position);
    pressedClose_ = false;
    if (clicked) {
      if (ad) {
        const bool rewarded = ads_->showing() == AdService::Showing::rewarded;
        // Leaving a rewarded video before its end forfeits the reward.
        ads_->CloseCurrentAd(rewarded ? std::optional(RewardedResult::skipped) : std::nullopt);
      } else {
        settingsOpen_ = false;
      }
    }
  }
  return true;
}

}  // namespace game
