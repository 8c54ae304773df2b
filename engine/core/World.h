#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/FrameObserver.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

class PrefStore;

// Everything loaded: scene objects, their components, the scene list and the frame loop.
// The frame order and the hook rules are in docs/engine.md.
class World {
 public:
  World(PrefStore& store, uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects. Made while a scene builds, their hooks wait for the build to finish;
  // otherwise components get their creation and enable hooks as they are added.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A template (prefab) root: never ticks, is never found, only copied by Instantiate.
  SceneObject& CreateTemplate(std::string name);
  // Copies a template (or any object) with its own active state; references inside it to its
  // own parts point to the copy's parts. Position and rotation are world values.
  SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position,
                           const glm::quat& rotation, SceneObject* parent = nullptr);
  // Keeps the original's local placement, under `parent`.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Every component under `root` gets its first-frame hook again once enabled and shown, as a
  // new copy's would: for an object a pool hands out again.
  void StartAgain(SceneObject& root);
  // Deferred to the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // A root object that survives scene loads, with its children.
  void KeepOnLoad(SceneObject& object);

  // Finds run in creation order over objects active in the hierarchy (see docs/engine.md).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // The same into `out`, emptied first: a kept list makes the search allocate nothing.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  // The first active object with the tag; the answers to the last few tags are kept until the
  // hierarchy or a tag changes, or while the one object with that tag lives (the main camera is
  // asked for many times a frame).
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;
  // By full path "Root/Child/Leaf", active or not; templates excluded.
  SceneObject* FindPath(const std::string& path) const;
  // Changes whenever an object or a component is made or destroyed, or an object is shown,
  // hidden or given another parent: what the interface's layout depends on.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Every live component of class T or a subclass, in creation order, templates and hidden ones
  // included; valid until the next change of the hierarchy.
  template <class T>
  const std::vector<Component*>& ComponentsOfType() const {
    static_assert(std::is_base_of_v<Component, T>);
    return Candidates<T>();
  }
  // Every live object in creation order (templates included; check isTemplate()).
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  // Scenes.
  void SetSceneList(SceneList scenes) { scenes_ = std::move(scenes); }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int sceneIndex() const { return sceneIndex_; }
  const std::string& sceneName() const;
  // Replaces the current scene at the end of this frame.
  void LoadScene(int buildIndex);
  // Replaces the current scene now; for start-up and tests. From inside a hook or a scene
  // builder it is refused with a log line and returns false: use LoadScene there.
  bool LoadSceneNow(int buildIndex);

  // One frame of `dt` unscaled seconds.
  void Frame(float dt);
  // Told of each frame's stages (a profiler); null for none. It must outlive its frames.
  void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }
  FrameObserver* frameObserver() const { return observer_; }
  // Quit hooks of every live component, then everything is destroyed with its hooks.
  void Shutdown();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  Random& random() { return random_; }
  // A second stream from the same seed for scenery (rivals, crowds), so cosmetic content
  // never shifts the draws of the game itself.
  Random& sceneryRandom() { return sceneryRandom_; }
  PrefStore& store() { return *store_; }

  // Engine subsystems (physics, input, interface, rendering, services), one per type: a
  // second system of a type already added throws std::logic_error.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system);
  template <class T>
  T* GetSystem() const;
  // The system of type T; a missing one throws MissingReference, ending the current call.
  template <class T>
  T& RequireSystem() const {
    T* s = GetSystem<T>();
    if (!s) throw MissingReference("missing system: " + ShortTypeName(typeid(T)));
    return *s;
  }
  const std::vector<std::unique_ptr<FrameSystem>>& systems() const { return systems_; }

  // Runs `call` on behalf of a component; an exception ends only it, with one log line.
  template <class F>
  bool Guard(const Component& c, const char* call, F&& fn) {
    const HookScope scope(hookDepth_);
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      LogFailure(c, call, e.what());
    } catch (...) {
      LogFailure(c, call, "unknown error");
    }
    return false;
  }
  static void LogFailure(const Component& c, const char* call, const char* what);

  size_t RunningRoutines(const Component& owner) const;

 private:
  // Components reach their routines, delayed calls and hooks through their own methods;
  // objects attach components and report activation changes.
  friend class Component;
  friend class SceneObject;

  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const Component& owner, RoutineHandle handle);
  void StopAllRoutines(const Component& owner);
  bool RoutineRunning(const Component& owner, RoutineHandle handle) const;
  void Invoke(Component& owner, const std::string& method, float seconds,
              std::function<void()> call);
  void CancelInvoke(const Component& owner, const std::string& method);
  bool IsInvoking(const Component& owner, const std::string& method) const;
  void SyncComponent(Component& c);
  void OnActiveChanged(SceneObject& object);
  void OnTagChanged() { ++tagsVersion_; }
  void Attach(SceneObject& object, std::unique_ptr<Component> c);

  struct HookScope {
    explicit HookScope(int& depth) : depth_(depth) { ++depth_; }
    ~HookScope() { --depth_; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
    int& depth_;
  };
  struct RoutineState {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::weak_ptr<const bool> life;
    Routine routine;
    size_t pc = 0;
    Wait::Kind waiting = Wait::Kind::None;
    double resumeAt = 0.0;
    uint64_t readyFrame = 0;
    bool finished = false;
  };
  struct DelayedCall {
    Component* owner = nullptr;
    std::weak_ptr<const bool> life;
    std::string method;
    std::function<void()> call;
    double due = 0.0;
    uint64_t readyFrame = 0;
    uint64_t order = 0;
    bool done = false;
  };

  SceneObject& NewObject(std::string name, SceneObject* parent, bool isTemplate);
  // Gives copied components to their objects; their hooks run now, or after the scene build.
  void AttachClones(std::vector<std::pair<SceneObject*, std::unique_ptr<Component>>>& clones);
  void Advance(RoutineState& r);
  void RunFirstFrameHooks();
  template <class F>
  void TickAll(std::vector<Component*>& list, const char* call, bool Component::*skips, F&& f);
  void RunRoutines();
  void RunDelayedCalls();
  void RunEndOfFrameRoutines();
  void DestroyQueued();
  void DestroyObjects(const std::vector<SceneObject*>& roots, bool withHooks);
  void UnloadScene();
  bool Findable(const SceneObject& o, bool includeInactive) const;
  // The components of a class and its subclasses, in creation order.
  const std::vector<Component*>& OfType(const ComponentType& type) const;
  template <class T>
  const std::vector<Component*>& Candidates() const;
  void IndexType(Component& c);
  // Puts a new component on every list a live one is on, last.
  void ListComponent(Component& c);
  std::array<std::vector<Component*>*, 3> TickLists() {
    return {&physicsTickers_, &tickers_, &lateTickers_};
  }
  void DropDestroyed();
  void StageEnded(FrameStage stage) {
    if (observer_) observer_->StageEnded(stage);
  }

  PrefStore* store_;
  FrameObserver* observer_ = nullptr;
  Random random_;
  Random sceneryRandom_;
  GameTime time_;
  SceneList scenes_;
  int sceneIndex_ = -1;
  std::optional<int> pendingScene_;
  bool building_ = false;
  int hookDepth_ = 0;  // calls made on behalf of a component, nested
  bool inEndOfFrame_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  double physicsAccumulator_ = 0.0;
  uint64_t nextSerial_ = 1;
  uint64_t hierarchyVersion_ = 0;
  // Changes whenever a component may have been switched on, off, shown or hidden.
  uint64_t enabledVersion_ = 0;
  uint64_t firstFramePass_ = ~uint64_t{0};
  uint64_t tagsVersion_ = 0;
  uint64_t treeStamps_ = 0;
  struct TagAnswer {
    std::string tag;
    SceneObject* object = nullptr;
    // The only live object with the tag, found or not; it stays the answer until a tag changes.
    SceneObject* only = nullptr;
    uint64_t hierarchyVersion = ~uint64_t{0};
    uint64_t tagsVersion = ~uint64_t{0};
  };
  mutable std::array<TagAnswer, 4> tagAnswers_;
  mutable size_t nextTagAnswer_ = 0;
  uint64_t nextRoutineId_ = 1;
  uint64_t nextCallOrder_ = 1;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order
  // The components each tick step still calls, in creation order: a component whose class
  // does not override that tick leaves its list after the first call.
  std::vector<Component*> physicsTickers_, tickers_, lateTickers_;
  std::unordered_map<const ComponentType*, std::vector<Component*>> byType_;  // creation order
  std::vector<Component*> pendingFirstFrame_;
  std::vector<Component*> builtComponents_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<DelayedCall> delayed_;
  std::vector<DelayedCall*> dueCalls_;
  std::vector<DelayedCall> running_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> activeScratch_;  // OnActiveChanged's subtrees, nested calls stacked
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::vector<std::type_index> systemTypes_;
};

template <class T>
const std::vector<Component*>& World::Candidates() const {
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) {
    return OfType(T::kType);
  } else {
    return components_;
  }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Component* c : Candidates<T>()) {
    if (!Findable(c->object(), includeInactive) || c->destroyed()) continue;
    if (T* t = ComponentCast<T>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  FindObjectsOfType(out, includeInactive);
  return out;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  for (Component* c : Candidates<T>()) {
    if (!Findable(c->object(), includeInactive) || c->destroyed()) continue;
    if (T* t = ComponentCast<T>(c)) out.push_back(t);
  }
}

template <class T>
T& World::AddSystem(std::unique_ptr<T> system) {
  if (GetSystem<T>()) {
    throw std::logic_error("AddSystem: the world already has a " + ShortTypeName(typeid(T)));
  }
  T& ref = *system;
  systemTypes_.emplace_back(typeid(T));
  systems_.push_back(std::move(system));
  return ref;
}

template <class T>
T* World::GetSystem() const {
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systemTypes_[i] == std::type_index(typeid(T))) return static_cast<T*>(systems_[i].get());
  }
  return nullptr;
}

}  // namespace eng
