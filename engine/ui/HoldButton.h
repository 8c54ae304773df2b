#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"

namespace eng {

// A button worked by holding: held while any finger that went down on it stays down, wherever
// that finger slides, so a thumb drifting off a pedal keeps it pressed. Every finger counts, so
// several hold buttons work at once. The pointer reaches it through a raycast-target graphic on
// its object or a child, as for a Button.
class HoldButton : public ComponentOf<HoldButton> {
 public:
  static constexpr int kMaxFingers = 10;

  bool interactable = true;

  void Reflect(FieldVisitor& v) override;

  // This frame's state, whichever component asks first.
  bool held();
  int fingers();

  void Tick() override;
  void OnDisable() override;

 private:
  void Refresh();
  bool Holds(int fingerId) const;

  std::array<int, kMaxFingers> fingers_{};
  int count_ = 0;
  uint64_t refreshed_ = 0;
  bool shownHeld_ = false;  // what the last refresh found, for reading back
};

}  // namespace eng
