#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

// One simulated online player: a generated name, a flag and an online light; it wanders along
// its local z, drops offline now and then and is now and then replaced by another.
class FakePlayer : public eng::ComponentOf<FakePlayer> {
 public:
  std::string nameOfPlayer;
  eng::Ptr<eng::Text> nameString;
  eng::Ptr<eng::Image> onlineOflineImage;
  glm::vec4 onlineColor{0.0f, 1.0f, 0.0f, 1.0f};
  glm::vec4 offlineColor{0.5f, 0.5f, 0.5f, 1.0f};
  float speed = 1.0f;
  float firstPos = 0.0f;
  float maxRandomMovement = 0.0f;
  float minRandomMovement = 0.0f;
  bool online = false;
  eng::List<eng::Ptr<eng::Image>> flags;
  eng::Ptr<eng::SceneObject> canvasPart;
  eng::Ptr<eng::SceneObject> loading;
  eng::Ptr<eng::Image> flag;

  static constexpr int kNameMin = 10000000;
  static constexpr int kNameEnd = 99999999;  // never drawn
  static constexpr float kChangeSeconds = 2.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;

  // The shuffle: a timed routine that repeats while the marker is active.
  void RandomizeMovement();
  // Moves the marker toward targetPos, one frame per step.
  void GoToPos(glm::vec3 targetPos);
  // Replaces the player with a fresh name and flag; run as the delayed call "ChangePlayer".
  void ChangePlayer();

  // Steps 2 to 4 of one shuffle with the two 1-in-20 draws given; the routine draws them.
  void Shuffle(int offlineDraw, int changeDraw);
  // Where a move of d lands: on firstPos when current z + d falls behind it, else at
  // firstPos + d (measured from firstPos, not from the current spot).
  static float TargetZ(float firstPos, float currentZ, float d);
  static std::string MakeName(int number);

  bool moving() const { return moving_; }
  bool shuffling() const { return randomizeRoutine.valid(); }

 private:
  void NewName();
  void StopMovement();

  // The mover: at each end of frame it steps toward target_ while moving_.
  eng::RoutineHandle goPosRoutine;
  glm::vec3 target_{0.0f};
  bool moving_ = false;
  eng::RoutineHandle randomizeRoutine;
};

}  // namespace game
