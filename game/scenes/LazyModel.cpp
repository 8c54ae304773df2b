/*
 * Builds the chosen part model under this object the first time it is enabled outside a template.
 */
#include "game/scenes/LazyModel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/scenes/PartModels.h"

namespace game {

void LazyModel::Reflect(eng::FieldVisitor& v) {
  // built_ is visited beside the settings, so whatever carries these fields over also carries the
  // fact that the model was made, and OnEnable then skips it.
  v("model", model)("level", level)("built", built_);
}

void LazyModel::OnEnable() {
  // A template returns before built_ is set, so its flag stays false.
  if (built_ || object().isTemplate()) return;
  built_ = true;
  eng::World& w = world();
  eng::SceneObject& at = object();
  const prefab::Pose here{};
  switch (model) {
    case PartModel::wheel:
      prefab::WheelModel(w, at, "Model", level, here);
      break;
    case PartModel::nitro:
      prefab::NitroBottle(w, at, "Model", level, here);
      break;
    case PartModel::engine:
      prefab::EngineBlock(w, at, "Model", level, here);
      break;
    case PartModel::roller:
      prefab::RollerDrum(w, at, "Model", level, here);
      break;
    case PartModel::digger:
      prefab::DiggerModel(w, at, "Model", level, here);
      break;
    case PartModel::chain:
      prefab::ChainModel(w, at, "Model", level, 3, here);
      break;
  }
}

}  // namespace game
