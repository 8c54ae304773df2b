#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"
#include "game/board/UpgraderPool.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class CarLevelManager;
class DockScript;
class GameManager;
class IncomeButton;
class Upgrader;

// The merge board's controller: the spawn price, the two buy buttons, buying and placing
// upgraders, the board-wide drag lock, and saving the board.
class GameplayController : public eng::ComponentOf<GameplayController> {
 public:
  // The upgrader being dragged; while set no other upgrader can be picked up.
  eng::Ptr<eng::SceneObject> draggingObj;
  eng::Ptr<CarLevelManager> clm;
  eng::List<eng::Ptr<DockScript>> docks;
  eng::Ptr<DockScript> firstDock;
  eng::Ptr<eng::Button> spawnerButton;
  eng::Ptr<eng::Button> spawnerButtonWithAdd;
  eng::Ptr<eng::SceneObject> upgraderTemplate;
  float spawnCost = 0.0f;
  eng::Ptr<eng::Text> spawnCostText;
  eng::Ptr<eng::SceneObject> tutorial1;
  eng::Ptr<eng::SceneObject> tutorial2;
  eng::Ptr<GameManager> gM;
  eng::Ptr<IncomeButton> incomebtn;
  eng::Ptr<eng::Text> notenouhgccost;
  float newItemCostAcceleration = 0.0f;
  int level2OfferAfterSpawns = 0;
  float base_Value = 0.0f;
  float increment = 0.0f;
  float expo_ratio = 0.0f;
  float max_cost_value = 0.0f;
  std::string costsString;
  eng::List<float> costs;
  eng::Ptr<eng::SceneObject> platform;
  eng::Ptr<eng::SceneObject> levelCanvas;
  bool onlySpawnChain = false;
  bool onlySpawnDigger = false;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  // Saves the board in any frame that changed it.
  void LateTick() override;
  void OnQuit() override;

  // Recomputes the price, both buy buttons and their labels, then the income button.
  void CheckSpawnable();
  // The buy button: pays the price and places a new upgrader.
  void SpawnUpgrader();
  // The rewarded buy button: a rewarded video whose reward is SpawnUpgraderReward.
  void SpawnUpgraderWithAdd();
  // The reward: places a new upgrader for free.
  void SpawnUpgraderReward();
  // A fitted or merged upgrader, hidden, back into the pool new ones come from.
  void TakeBack(eng::SceneObject& upgrader);
  // Writes the whole board to the store in one transaction; docks that have not restored their
  // upgrader yet keep what they saved.
  void SaveDocks();
  // The first broken rule of the board, "" when it is sound: every dock holds at most one
  // upgrader, and a dock is marked empty exactly when none is on it or flying back to it.
  std::string BoardFault() const;
  // A dock no upgrader holds or returns to: where a new one may be placed.
  bool IsFree(const DockScript& dock) const;
  // Some dock is free: a buy has somewhere to go.
  bool AnyDockFree() const;
  // Erases every saved key and reloads the reached level.
  void Restart();
  void ShowSettings();
  // Appends the comma-separated numbers of `s` to `costs`; a piece that is not a number is
  // skipped with one log line.
  void ConvertStringToFloatList(const std::string& s);

  // The price of the next upgrader for spawn count n, from `costs`, the curve and the cap.
  float SpawnPrice(int n) const;
  // After the first upgrader of the game: while the car has no nitro and no nitro upgrader is
  // on the board, the next upgrader is a free level-1 nitro.
  bool StarterNitroDue() const;

 private:
  // What a dock holds as the store keeps it: the level (0 for none) and the type string.
  struct DockContent {
    int level = 0;
    std::string type;
    // Its dock has restored the saved upgrader; before that the dock's keys are left alone.
    bool restored = false;
    bool operator==(const DockContent&) const = default;
  };

  void PlaceNewUpgrader(bool rewarded);
  Upgrader& PlaceAt(DockScript& dock);
  void TakeBoard(eng::List<DockContent>& out) const;
  void WriteBoard(bool logTypes);
  int IndexOfDock(const eng::SceneObject* dockObject) const;

  // The board as last written, and the one taken this frame (kept, so a frame allocates nothing).
  eng::List<DockContent> saved_;
  eng::List<DockContent> current_;
  UpgraderPool pool_;
  // The free docks and the upgraders a buy looks through, kept so that a buy allocates nothing.
  std::vector<DockScript*> free_;
  std::vector<Upgrader*> found_;
  // Restart wiped the store: nothing may write the old board back into it.
  bool erased_ = false;
};

}  // namespace game
