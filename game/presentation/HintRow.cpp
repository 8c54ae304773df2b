#include "game/presentation/HintRow.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void HintRow::Reflect(eng::FieldVisitor& v) {
  v("rows", rows)("car", car)("behind", behind);
}

void HintRow::LateTick() {
  const eng::Camera* camera = eng::Camera::Main(world());
  const eng::Canvas* canvas = object().GetComponent<eng::Canvas>();
  if (!camera || !canvas || !car) return;
  const float canvasHeight = canvas->size().y * canvas->scaleFactor();
  const glm::vec3 at = camera->WorldToScreenPoint(car->transform().position() + behind);
  // Behind the camera the projection means nothing, and a canvas not fitted yet has no height:
  // the row keeps its place.
  if (at.z <= 0.0f || canvasHeight <= 0.0f) return;
  // The canvas sits at the middle of its area, the rows anchored by their middles.
  const float bottom = transform().position().y - 0.5f * canvasHeight;
  const float height = (at.y - bottom) / canvasHeight;
  for (const auto& row : rows) {
    eng::RectTransform* r = row ? row->GetComponent<eng::RectTransform>() : nullptr;
    if (!r) continue;
    // The element sits where its transform says: keep its offset from the moved anchors.
    const glm::vec2 offset = r->anchoredPosition();
    r->anchorMin.y = height;
    r->anchorMax.y = height;
    r->SetAnchoredPosition(offset);
  }
}

}  // namespace game
