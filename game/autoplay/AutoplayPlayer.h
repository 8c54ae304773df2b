#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"
#include "engine/runner/Driver.h"
#include "game/autoplay/AutoplayReport.h"
#include "game/autoplay/AutoplaySettings.h"
#include "game/autoplay/PlayerView.h"

namespace game {

class CarLevelManager;

// Plays the game as a person would: taps the track, presses the buttons it can see, drags
// upgraders onto each other and onto the car, all through the game's own input. It keeps a
// report of every level and stops when a level makes no progress for a minute.
class AutoplayPlayer : public eng::Driver {
 public:
  // Exit code of a run that stalled.
  static constexpr int kStalled = 5;

  AutoplayPlayer(AutoplaySettings settings, uint32_t seed);
  int Drive(eng::World& world, const std::function<void(long)>& advance, float dt) override;
  const AutoplayReport& report() const { return report_; }

 private:
  enum class End { none, levels, stalled, timeUp, stopped };

  // One frame, then the bookkeeping; false once the run should end.
  bool Step();
  bool Wait(long frames);
  // Reads what changed since the last frame into the report; decides whether the run ends.
  void Observe();
  void BeginRecord(const CarLevelManager& clm, int counter, int scene, double now);
  void CountSpending(LevelRecord* r);
  void FinishRecord(LevelRecord& r, double now);
  void TrackProgress(LevelRecord& r, const CarLevelManager& clm, double now);
  void RecordStall(const LevelRecord* r, bool inLevel, int counter, int scene, double now);
  void Progress();
  void Act(const PlayerView& v);
  bool ActOnPanels(const PlayerView& v);
  bool ActOnBoard(const PlayerView& v);
  bool Spend(const PlayerView& v);

  bool Tap(glm::vec2 at);
  bool Click(const PlayerView::SeenButton& b);
  // Drags from a screen point to wherever `target` is on screen, frame by frame.
  bool Drag(glm::vec2 from, const eng::SceneObject& target);
  bool Fit(const PlayerView& v);
  bool Merge(const PlayerView& v);
  void Sample();
  LevelRecord* Current();

  AutoplaySettings settings_;
  AutoplayReport report_;
  eng::World* world_ = nullptr;
  const std::function<void(long)>* advance_ = nullptr;
  float dt_ = 0.0f;
  End end_ = End::none;

  int finished_ = 0;
  int recordScene_ = -1;
  bool inRecord_ = false;
  double lastProgress_ = 0.0;
  double lastTap_ = -1e9;
  double lastSample_ = -1e9;
  double dragPause_ = 0.0;  // no drags before this time: the last one came to nothing
  float bestZ_ = 0.0f;
  int partSum_ = 0;
  int obstaclesLeft_ = 0;
  bool adWasShowing_ = false;
  int spawnNumber_ = 0;
  float income_ = 0.0f;
};

}  // namespace game
