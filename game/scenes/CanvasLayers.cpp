/*
 * Reuses the object's canvas or adds one, then sets its scaling and order, so a second call moves
 * the object to another layer.
 */
#include "game/scenes/CanvasLayers.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace game {

eng::Canvas& OnLayer(eng::SceneObject& object, CanvasLayer layer) {
  eng::Canvas* canvas = object.GetComponent<eng::Canvas>();
  if (!canvas) canvas = &object.AddComponent<eng::Canvas>();
  canvas->screenMatchMode = eng::ScreenMatchMode::Expand;
  canvas->sortOrder = static_cast<int>(layer);
  canvas->overrideSorting = true;
  return *canvas;
}

}  // namespace game
