#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/board/UpgraderType.h"

namespace eng {
class Button;
class World;
}  // namespace eng

namespace game {

class Upgrader;

// What a player sees on the screen at one moment: the buttons a finger can reach, the money,
// the car and its parts, the upgraders on the board. The automatic player decides from this
// alone.
struct PlayerView {
  struct SeenButton {
    eng::Button* button = nullptr;
    glm::vec2 centre{0.0f};
    std::string title;    // the first label on the button
    std::string detail;   // the other labels, joined by spaces
    bool usable = false;  // shown but greyed out otherwise
  };
  struct SeenUpgrader {
    Upgrader* upgrader = nullptr;
    UpgraderType type = UpgraderType::none;
    int level = 0;
    glm::vec2 screen{0.0f};
    bool resting = false;  // idle on its slot
  };

  bool levelScene = false;
  bool adShowing = false;
  long money = 0;
  float income = 0.0f;
  // Car part levels by kind, as the labels and part models show them.
  std::array<int, 8> car{};  // indexed by UpgraderType
  bool carOnScreen = false;
  glm::vec2 carScreen{0.0f};
  float carZ = 0.0f;
  int obstaclesLeft = 0;
  int freeDocks = 0;
  int docks = 0;
  std::vector<SeenButton> buttons;
  std::vector<SeenUpgrader> board;
  // A point on the track, clear of the interface, where a tap drives the car.
  std::optional<glm::vec2> tapPoint;

  static PlayerView Look(eng::World& world);
  // The usable button on top whose title reads `title`, or none.
  const SeenButton* Button(const std::string& title) const;
  // One line for a stall report: money, prices, car and board as shown.
  std::string Describe() const;
};

}  // namespace game
