#pragma once

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace eng {
class UiBatch;
}

namespace game {

class AdService;
class PublisherAnalytics;

// The window's own panels over the game: the simulated ad service's full-screen ad with its
// countdown and close button, and the analytics service's settings view. While one shows it
// takes every pointer event, as a real full-screen ad would.
class AdOverlay {
 public:
  // Either service may be absent; its panel then never shows.
  AdOverlay(AdService* ads, PublisherAnalytics* analytics);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  void Paint(eng::UiBatch& ui);
  // The event pump's pointer filter: true when a panel took the event.
  bool Pointer(int finger, glm::vec2 position, bool down);

  bool adShowing() const;
  bool settingsShowing() const { return settingsOpen_; }
  void ShowSettings() { settingsOpen_ = true; }

 private:
  void PaintAd(eng::UiBatch& ui, glm::vec2 screen, float unit);
  void PaintSettings(eng::UiBatch& ui, glm::vec2 screen, float unit);

  AdService* ads_;
  PublisherAnalytics* analytics_;
  bool settingsOpen_ = false;
  // Where the close buttons were last drawn, for the pointer.
  eng::ScreenRect adClose_;
  eng::ScreenRect settingsClose_;
  bool held_ = false;
  bool pressedClose_ = false;
};

}  // namespace game
