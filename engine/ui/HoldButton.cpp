/*
 * Keeps a list of the fingers holding the button, updated at most once per frame. Tick, held and
 * fingers all go through Refresh, so the first caller does the work and later ones read its
 * result. Only the first count_ entries of fingers_ are live.
 */
#include "engine/ui/HoldButton.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"

namespace eng {

void HoldButton::Reflect(FieldVisitor& v) {
  v("interactable", interactable)("held", shownHeld_);
}

bool HoldButton::held() {
  return fingers() > 0;
}

int HoldButton::fingers() {
  Refresh();
  return count_;
}

void HoldButton::Tick() {
  Refresh();
}

// A finger still down when the button is enabled again must lift and press anew to count.
void HoldButton::OnDisable() {
  count_ = 0;
  shownHeld_ = false;
}

bool HoldButton::Holds(int fingerId) const {
  const auto end = fingers_.begin() + count_;
  return std::find(fingers_.begin(), end, fingerId) != end;
}

void HoldButton::Refresh() {
  const uint64_t frame = world().time().frameCount;
  if (refreshed_ == frame) return;
  refreshed_ = frame;
  const Input* input = world().GetSystem<Input>();
  const Interface* ui = world().GetSystem<Interface>();
  if (!input || !ui || !interactable || !isActiveAndEnabled()) {
    count_ = 0;
    shownHeld_ = false;
    return;
  }
  // A finger lets go when it lifts; one no longer touching at all is gone as well.
  int kept = 0;
  // Compacts in place, as kept never passes i: {4, 7, 9} with 7 lifted becomes {4, 9}.
  for (int i = 0; i < count_; ++i) {
    for (int t = 0; t < input->touchCount(); ++t) {
      const Touch& touch = input->GetTouch(t);
      if (touch.fingerId != fingers_[i]) continue;
      if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
        fingers_[kept++] = fingers_[i];
      break;
    }
  }
  count_ = kept;
  for (int t = 0; t < input->touchCount() && count_ < kMaxFingers; ++t) {
    const Touch& touch = input->GetTouch(t);
    // Only a new touch joins, so a finger sliding on from elsewhere never counts.
    if (touch.phase != TouchPhase::Began || Holds(touch.fingerId)) continue;
    const Interface::Element* hit = ui->ElementAt(touch.position);
    if (hit && hit->component->object().GetComponentInParent<HoldButton>() == this)
      fingers_[count_++] = touch.fingerId;
  }
  shownHeld_ = count_ > 0;
}

}  // namespace eng
