/*
 * Switches scenes, either by noting a request for later or by loading on the spot. An immediate
 * load empties the destroy queue, unloads the old scene, runs the new builder and only then syncs
 * the components it made. Objects marked to be kept pass through untouched.
 */
#include <string>

#include "engine/core/Checked.h"
#include "engine/core/Log.h"
#include "engine/core/StopFlag.h"
#include "engine/core/World.h"

namespace eng {

const std::string& World::sceneName() const {
  // A reference is returned, so the empty name needs static storage.
  static const std::string none;
  if (sceneIndex_ < 0 || sceneIndex_ >= sceneCount()) return none;
  return scenes_[static_cast<size_t>(sceneIndex_)].name;
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Write("LoadScene: no scene with build index " + std::to_string(buildIndex) + " (" +
               std::to_string(sceneCount()) + " in the build)");
    return;
  }
  // A second request in the same frame replaces the first.
  pendingScene_ = buildIndex;
}

void World::UnloadScene() {
  for (auto& s : systems_)
    s->SceneUnloading(*this);
  std::vector<SceneObject*> roots;
  for (auto& o : objects_) {
    // Children are not listed, so those under a kept root stay with it.
    if (!o->parent() && !o->keepOnLoad_ && !o->destroyed_) roots.push_back(o.get());
  }
  DestroyObjects(roots, true);
}

bool World::LoadSceneNow(int buildIndex) {
  if (hookDepth_ > 0 || building_) {
    Log::Write("LoadSceneNow(" + std::to_string(buildIndex) +
               ") refused inside a hook or a scene build; LoadScene loads at the end of the frame");
    return false;
  }
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Write("LoadScene: no scene with build index " + std::to_string(buildIndex) + " (" +
               std::to_string(sceneCount()) + " in the build)");
    return false;
  }
  DestroyQueued();
  UnloadScene();
  // Set before building, so the builder already sees the new scene's index and name.
  sceneIndex_ = buildIndex;
  building_ = true;
  builtComponents_.clear();
  const SceneEntry& entry = scenes_[static_cast<size_t>(buildIndex)];
  const bool built = RunGuarded("scene '" + entry.name + "' builder", [&] { entry.build(*this); });
  building_ = false;
  std::vector<Component*> added;
  // Taken into a local list so that hooks run below cannot alter what is being walked.
  added.swap(builtComponents_);
  for (size_t i = 0; i < added.size(); ++i) {
    // The rest stays unborn: no hooks, and the quit hooks of what did start still run.
    if (quitRequested() || StopFlagRaised()) {
      Log::Write("scene '" + entry.name + "': load stopped by a quit request after " +
                 std::to_string(i) + " of " + std::to_string(added.size()) + " components");
      break;
    }
    SyncComponent(*added[i]);
  }
  // A failed build returns false, yet the components made before the failure have still been
  // synced.
  return built;
}

}  // namespace eng
