/*
 * On its first frame it shows one model from each part list, picked by the levels stored under the
 * object's name. If the stored lock value is not 1, it turns on the question mark and switches its
 * own object off.
 */
#include "game/car/CarVisualiser.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/SavedState.h"

namespace game {
namespace {

void ShowOnly(eng::List<eng::Ptr<eng::SceneObject>>& models, int index) {
  for (auto& m : models)
    m->SetActive(false);
  models[index]->SetActive(true);
}

}  // namespace

void CarVisualiser::Reflect(eng::FieldVisitor& v) {
  v("nitros", nitros)("wheels", wheels)("rollers", rollers)("nitroLevel", nitroLevel)(
      "wheelLevel", wheelLevel)("questionMark", questionMark);
}

void CarVisualiser::OnFirstFrame() {
  const eng::PrefStore& store = world().store();
  const std::string& name = object().name();
  if (Read(store, saved::lock, name) != 1) {
    questionMark->SetActive(true);
    object().SetActive(false);
    return;
  }
  nitroLevel = Read(store, saved::nitroLevel, name);
  ShowOnly(nitros, nitroLevel);
  // A saved level of 1 shows wheels[0], so a level of 0 has no model here.
  wheelLevel = Read(store, saved::wheelLevel, name);
  // The display's wheel list starts at level 1.
  ShowOnly(wheels, wheelLevel - 1);
  static_cast<void>(Read(store, saved::engineLevel, name));
  // A display without rollers skips them, as ShowOnly would index an empty list.
  if (!rollers.empty()) ShowOnly(rollers, Read(store, saved::rollerLevel, name));
}

}  // namespace game
