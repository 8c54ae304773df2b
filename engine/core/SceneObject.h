#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class World;

// A scene object: a name, tag, layer, active flag, a transform and its components.
class SceneObject : public Lifetime {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  static void* operator new(std::size_t bytes) { return ObjectArena::Allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { ObjectArena::Free(p, bytes); }

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0 to 31; others are clamped with a log line

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  bool isTemplate() const { return template_; }
  bool destroyed() const { return destroyed_; }
  // Destroy was called; the object goes at the end of the frame.
  bool destroyQueued() const { return destroyQueued_ || destroyed_; }
  // Unique in the world, rising in creation order; scripts name an object by it as "#id".
  uint64_t serial() const { return serial_; }
  // "A/B/C" from the root.
  std::string Path() const;

  SceneObject* parent() const;
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  SceneObject& Root();
  const SceneObject& Root() const;
  // Changes whenever anything in this object's whole tree (from its root down) is made,
  // destroyed, shown, hidden, moved to or from another parent, or has a component switched on
  // or off, so a system that watches one tree ignores changes elsewhere.
  uint64_t treeVersion() const { return Root().treeVersion_; }
  // Direct child by name, or by a relative path "B/C".
  SceneObject* FindChild(const std::string& path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first component of type T on this object, whatever its state.
  template <class T>
  T* GetComponent() const;
  // This object first, then its children depth first; only active objects unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors; only active objects unless asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c);
  // Stamps the tree with a number no tree of the world had before.
  void TreeChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool template_ = false;
  bool keepOnLoad_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  int sceneHandle_ = 0;
  uint64_t serial_ = 0;
  uint64_t treeVersion_ = 0;  // kept on roots, unique in the world
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (T* t = ComponentCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_) {
    if (T* t = ComponentCast<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : transform_.children()) {
    child->object().CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  // Searched in place: a popup asks for its label each time it shows.
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->parent()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace eng
