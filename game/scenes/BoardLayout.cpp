/*
 * Projects fractions of the safe area onto a plane at a fixed depth before the camera and puts the
 * docks and surface there. Place records the view it fitted in placed_, and LateTick compares that
 * with the current one, so layout is redone only on a change. The results are local positions, so
 * the parent must share the camera's pose.
 */
#include "game/scenes/BoardLayout.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

constexpr float kTopRow = 0.40625f;
constexpr float kBottomRow = 0.25f;

}  // namespace

void BoardLayout::Reflect(eng::FieldVisitor& v) {
  v("camera", camera)("surface", surface)("docks", docks)("depth", depth)("surfaceGap", surfaceGap);
}

BoardLayout::Fitted BoardLayout::Now() const {
  return {camera ? camera->fieldOfView : 0.0f, eng::Screen::ViewportIn(world()),
          eng::Screen::SafeAreaIn(world())};
}

glm::vec2 BoardLayout::At(glm::vec2 safeFraction) const {
  const Fitted now = Now();
  const glm::vec2 screen = now.safe.min + safeFraction * now.safe.size;
  const glm::vec2 ndc = (screen - now.viewport.min) / now.viewport.size * 2.0f - 1.0f;
  // With a 60 degree view and depth 5 this is about 2.89; if the safe area fills the viewport, the
  // top row has ndc -0.1875 and lands at y -0.54.
  const float halfHeight = depth * std::tan(glm::radians(now.fieldOfView) * 0.5f);
  const float aspect = now.viewport.size.x / now.viewport.size.y;
  return ndc * glm::vec2(halfHeight * aspect, halfHeight);
}

void BoardLayout::Place() {
  if (!camera) return;
  placed_ = Now();
  for (size_t i = 0; i < docks.size(); ++i) {
    if (!docks[i]) continue;
    const int row = static_cast<int>(i) / kColumns;
    const int col = static_cast<int>(i) % kColumns;
    const glm::vec2 p =
        At({0.1f + 0.2f * static_cast<float>(col), row == 0 ? kTopRow : kBottomRow});
    docks[i]->transform().SetLocalPosition({p.x, p.y, depth});
  }
  if (!surface) return;
  // Across the whole view, a little beyond both rows.
  const glm::vec2 left = At({0.0f, kBottomRow}), right = At({1.0f, kTopRow});
  // The rows lie 0.156 of the safe height apart, so 1.95 spans cover about 0.18 to 0.48 of it.
  const float span = right.y - left.y;
  eng::Transform& t = surface->transform();
  t.SetLocalPosition({0.5f * (left.x + right.x), 0.5f * (left.y + right.y), depth + surfaceGap});
  t.SetLocalScale({right.x - left.x, 1.95f * span, t.localScale().z});
}

void BoardLayout::LateTick() {
  if (camera && !(Now() == placed_)) Place();
}

}  // namespace game
