#include "game/presentation/HandUI.h"

#include <algorithm>

#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void HandUI::Reflect(eng::FieldVisitor& v) {
  v("minScale", minScale)("maxScale", maxScale)("targetScale", targetScale)("speed", speed);
}

void HandUI::OnFirstFrame() {
  targetScale = maxScale;
}

void HandUI::LateTick() {
  const eng::Input& input = eng::Deref(world().GetSystem<eng::Input>(), "Input");
  if (input.pointerWentDown()) targetScale = minScale;
  // Checked second, so a press and release in one frame end released.
  if (input.pointerWentUp()) targetScale = maxScale;
  // On a screen-space canvas screen pixels are world units.
  const glm::vec2 p = input.pointerPosition();
  transform().SetPosition({p.x, p.y, 0.0f});
  const float t = std::clamp(speed * world().time().deltaTime, 0.0f, 1.0f);
  const glm::vec3 scale = transform().localScale();
  transform().SetLocalScale(scale + (glm::vec3(targetScale, targetScale, 0.0f) - scale) * t);
}

}  // namespace game
