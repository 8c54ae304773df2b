#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/ui/HoldButton.h"

namespace game {

// The test drive's on-screen pedals and steering, read as the input axes are: "Vertical" from
// the throttle and reverse, "Horizontal" from the two steering buttons, "Jump" from the brake.
class TouchControls : public eng::ComponentOf<TouchControls> {
 public:
  eng::Ptr<eng::HoldButton> throttle;
  eng::Ptr<eng::HoldButton> reverse;
  eng::Ptr<eng::HoldButton> brake;
  eng::Ptr<eng::HoldButton> left;
  eng::Ptr<eng::HoldButton> right;

  void Reflect(eng::FieldVisitor& v) override;

  // An axis by the input's name, in -1..1; 0 for a name the buttons do not drive.
  float GetAxis(const char* name);
};

}  // namespace game
