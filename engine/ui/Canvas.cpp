/*
 * Turns a rectangle of screen pixels into a scale and a size in reference pixels, then places the
 * canvas object by them. Fit and SizeFor share ScaleFor, so SizeFor predicts the size Fit would
 * store. Fit also keeps its inputs, which FittedTo compares with the settings of the moment.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace eng {

namespace {

// At least one pixel each way, since a zero would reach log2 and the divisions.
glm::vec2 Positive(glm::vec2 pixels) {
  return glm::max(pixels, glm::vec2(1.0f));
}

}  // namespace

float Canvas::ScaleFor(glm::vec2 screenPixels) const {
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
  const glm::vec2 screen = Positive(screenPixels);
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(screen.x / ref.x, screen.y / ref.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Reference 1080 x 1920, screen 2160 x 1920, match 0.5: logs 1 and 0 blend to 0.5, a scale of
  // about 1.41.
  const float logScale =
      std::log2(screen.x / ref.x) * (1.0f - match) + std::log2(screen.y / ref.y) * match;
  return std::exp2(logScale);
}

glm::vec2 Canvas::SizeFor(const ScreenRect& area) const {
  return Positive(area.size) / ScaleFor(area.size);
}

bool Canvas::FittedTo(const ScreenRect& area, const ScreenRect& viewport) const {
  return fitted_ == Settings(area, viewport);
}

void Canvas::Fit(const ScreenRect& area, const ScreenRect& viewport) {
  fitted_ = Settings(area, viewport);
  const glm::vec2 screen = Positive(area.size);
  scaleFactor_ = ScaleFor(area.size);
  size_ = screen / scaleFactor_;
  // A 60 pixel inset at scale 2 bleeds 30 units.
  bleedMin_ = glm::max(area.min - viewport.min, glm::vec2(0.0f)) / scaleFactor_;
  bleedMax_ = glm::max(viewport.max() - area.max(), glm::vec2(0.0f)) / scaleFactor_;

  // The canvas sits upright at the area's centre whatever its parents do.
  Transform& t = transform();
  const glm::vec2 centre = area.min + 0.5f * screen;
  t.SetPosition({centre.x, centre.y, 0.0f});
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  glm::vec3 parentScale(1.0f);
  if (const Transform* p = t.parent()) parentScale = p->lossyScale();
  auto safe = [](float s) { return std::fabs(s) > 1e-6f ? s : 1.0f; };
  // Dividing by the parent's scale cancels it; near-zero scales count as 1.
  t.SetLocalScale({scaleFactor_ / safe(parentScale.x), scaleFactor_ / safe(parentScale.y),
                   1.0f / safe(parentScale.z)});
}

}  // namespace eng
