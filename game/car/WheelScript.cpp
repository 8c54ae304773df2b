/*
 * Switches wheel and chain models by level, each list on its own.
 */
#include "game/car/WheelScript.h"

#include "engine/core/SceneObject.h"

namespace game {
namespace {

void ShowOnly(eng::List<eng::Ptr<eng::SceneObject>>& models, int l) {
  for (auto& m : models)
    m->SetActive(false);
  // A zero-based index that must exist in the list: 1 shows the second model.
  models[l]->SetActive(true);
}

}  // namespace

void WheelScript::Reflect(eng::FieldVisitor& v) {
  v("wheels", wheels)("chains", chains);
}

void WheelScript::SetLevel(int l) {
  ShowOnly(wheels, l);
}

void WheelScript::SetChainLevel(int l) {
  ShowOnly(chains, l);
}

}  // namespace game
