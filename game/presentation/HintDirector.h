#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class CarLevelManager;
class GameplayController;

// Shows one lesson hint at a time. A hint object's own active flag says its lesson still wants
// it (the board, the car and the tap hint set it); its first child is the look that shows.
// Every frame the first hint in the order below that wants to show and is true now shows; the
// others' looks hide.
class HintDirector : public eng::ComponentOf<HintDirector> {
 public:
  // The priority order, highest first.
  enum class Hint { drag, buy, tap, upgrade, none };

  eng::Ptr<eng::SceneObject> dragHint;     // while an upgrader on the board beats the car's part
  eng::Ptr<eng::SceneObject> buyHint;      // while the buy button can be pressed and a slot is free
  eng::Ptr<eng::SceneObject> tapHint;      // while the car can drive
  eng::Ptr<eng::SceneObject> upgradeHint;  // whenever it wants to
  eng::Ptr<GameplayController> board;
  eng::Ptr<CarLevelManager> car;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void LateTick() override;

  // The hint that shows now.
  Hint Choose() const;
  Hint shown() const { return shown_; }

  // Some upgrader on the board is a car part above the level the car has of it.
  bool BoardImprovesCar() const;
  bool CanBuy() const;

 private:
  eng::SceneObject* HintObject(Hint h) const;
  bool Wants(Hint h) const;
  bool True(Hint h) const;

  Hint shown_ = Hint::none;
};

}  // namespace game
