#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Screen.h"

namespace eng {
class Camera;
class SceneObject;
}  // namespace eng

namespace game {

// Places the board's docks and surface in the camera's view, which the board shares: columns
// at 10%, 30% ... 90% of the safe area's width, rows at 40.6% and 25% of its height (the top
// half is the track, the bottom buttons lie below). It follows the camera's actual field of
// view and aspect, and places them again when those or the safe area change.
class BoardLayout : public eng::ComponentOf<BoardLayout> {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 2;

  eng::Ptr<eng::Camera> camera;
  eng::Ptr<eng::SceneObject> surface;
  eng::List<eng::Ptr<eng::SceneObject>> docks;  // top row first
  float depth = 5.0f;
  float surfaceGap = 0.2f;

  void Reflect(eng::FieldVisitor& v) override;

  // Where a point at that fraction of the safe area lies on the board's plane, in view space.
  glm::vec2 At(glm::vec2 safeFraction) const;
  void Place();
  void LateTick() override;

 private:
  struct Fitted {
    float fieldOfView = 0.0f;
    eng::ScreenRect viewport;
    eng::ScreenRect safe;
    bool operator==(const Fitted&) const = default;
  };
  Fitted Now() const;
  Fitted placed_;
};

}  // namespace game
