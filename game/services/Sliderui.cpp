/*
 * Drains a bar by its width: enabling measures the full width and restarts the countdown, and each
 * tick sets the stored width times the share of time left.
 */
#include "game/services/Sliderui.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
eng::RectTransform& Rect(const eng::SceneObject& o) {
  return eng::Deref(o.GetComponent<eng::RectTransform>(), "RectTransform");
}
}  // namespace

void Sliderui::Reflect(eng::FieldVisitor& v) {
  v("slider", slider)("duration", duration)("currentDuration", currentDuration)("firstXScale",
                                                                                firstXScale);
}

void Sliderui::OnEnable() {
  eng::RectTransform& fill = Rect(*slider);
  // The fill is first reset to this object's own size, so the width stored below is the full one
  // even if an earlier run left it shrunk.
  fill.SetSize(Rect(object()).size());
  currentDuration = duration;
  firstXScale = fill.width();
}

void Sliderui::Tick() {
  currentDuration -= world().time().deltaTime;
  // Past zero, or with no length at all, the fill is simply empty.
  const float fraction = duration > 0.0f ? std::max(currentDuration / duration, 0.0f) : 0.0f;
  Rect(*slider).SetWidth(fraction * firstXScale);
}

}  // namespace game
