#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

// Money that is seen arriving: coins fly from where money was made (a popup over the car) to
// the money counter on the interface, and the counter ticks up to a new balance instead of
// jumping (a spend shows at once). The coins are pooled elements of a screen-space canvas.
class CoinFlight : public eng::ComponentOf<CoinFlight> {
 public:
  eng::Ptr<eng::Text> counter;
  eng::List<eng::Ptr<eng::SceneObject>> coins;
  float flightSeconds = 0.55f;
  float tickSeconds = 0.45f;  // about how long the counter takes to catch up

  void Reflect(eng::FieldVisitor& v) override;
  // Sends a coin from a point of the world to the counter.
  void Launch(glm::vec3 worldFrom);
  void OnFirstFrame() override;
  void LateTick() override;

  int flying() const;

 private:
  struct Flight {
    float age = 1e9f;
    glm::vec2 from{0.0f};
  };
  std::vector<Flight> flights_;
  size_t next_ = 0;
  std::string written_;
  double target_ = 0.0;
  double shown_ = 0.0;
};

}  // namespace game
