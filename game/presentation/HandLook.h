#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {
class Image;
}

namespace game {

// How a hint hand shows. A following hand is seen while the finger is down and fades out
// after it lifts; a tapping hand (the tap hint) is always seen and taps in the air: it dips
// and presses once a cycle.
class HandLook : public eng::ComponentOf<HandLook> {
 public:
  bool tapping = false;
  float fadeSeconds = 0.3f;
  float tapCycle = 0.9f;  // seconds

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void LateTick() override;

  float shown() const { return shown_; }

 private:
  std::vector<eng::Image*> images_;
  std::vector<glm::vec4> colors_;
  glm::vec2 home_{0.0f};
  float shown_ = 0.0f;
  float age_ = 0.0f;
};

}  // namespace game
