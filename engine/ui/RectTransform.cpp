#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

bool RectTransform::ParentSize(glm::vec2& out) const {
  const SceneObject* parent = object().parent();
  if (!parent) return false;
  if (const Canvas* c = parent->GetComponent<Canvas>()) {
    out = c->size();
    return true;
  }
  if (const RectTransform* r = parent->GetComponent<RectTransform>()) {
    out = r->size();
    return true;
  }
  return false;
}

glm::vec2 RectTransform::size() const {
  if (const Canvas* c = object().GetComponent<Canvas>()) return c->size();
  // Anchored at one point, the rectangle does not stretch with its parent.
  if (anchorMin == anchorMax) return sizeDelta;
  glm::vec2 parent;
  if (!ParentSize(parent)) return sizeDelta;
  return (anchorMax - anchorMin) * parent + sizeDelta;
}

void RectTransform::SetSize(glm::vec2 s) {
  glm::vec2 parent;
  sizeDelta = ParentSize(parent) ? s - (anchorMax - anchorMin) * parent : s;
}

glm::vec2 RectTransform::AnchorReference() const {
  glm::vec2 parentSize;
  if (!ParentSize(parentSize)) return glm::vec2(0.0f);
  // The parent's pivot is its origin; a canvas is centred on its object.
  glm::vec2 parentPivot(0.5f);
  const SceneObject* parent = object().parent();
  if (!parent->GetComponent<Canvas>()) parentPivot = parent->GetComponent<RectTransform>()->pivot;
  const glm::vec2 parentMin = -parentPivot * parentSize;
  return parentMin + glm::mix(anchorMin, anchorMax, pivot) * parentSize;
}

glm::vec2 RectTransform::anchoredPosition() const {
  return glm::vec2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  const glm::vec2 local = AnchorReference() + p;
  transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

ScreenRect RectTransform::localRect() const {
  const glm::vec2 s = size();
  const SceneObject* parent = object().parent();
  const Canvas* canvas = bleed && parent ? parent->GetComponent<Canvas>() : nullptr;
  if (!canvas) return {-pivot * s, s};
  return {-pivot * s - canvas->bleedMin(), s + canvas->bleedMin() + canvas->bleedMax()};
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  const ScreenRect r = localRect();
  const glm::mat4& m = transform().localToWorld();
  auto corner = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  const glm::vec2 a = r.min, b = r.max();
  return {corner(a.x, a.y), corner(a.x, b.y), corner(b.x, b.y), corner(b.x, a.y)};
}

namespace {

ScreenRect Bounds(const std::array<glm::vec2, 4>& c) {
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

}  // namespace

ScreenRect RectTransform::screenRect() const {
  return Bounds(ScreenCorners());
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
  // Inside a convex quad when the point is on the same side of all four edges; a flipped
  // scale turns the winding, so either sign counts as long as it is the same for every edge.
  const auto c = ScreenCorners();
  bool anyPositive = false, anyNegative = false;
  for (size_t i = 0; i < 4; ++i) {
    const glm::vec2 e = c[(i + 1) % 4] - c[i];
    const glm::vec2 d = p - c[i];
    const float cross = e.x * d.y - e.y * d.x;
    anyPositive |= cross > 0.0f;
    anyNegative |= cross < 0.0f;
  }
  const ScreenRect box = Bounds(c);
  if (box.size.x <= 0.0f || box.size.y <= 0.0f) return false;
  return !(anyPositive && anyNegative);
}

}  // namespace eng
