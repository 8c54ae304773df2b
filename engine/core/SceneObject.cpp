/*
 * Keeps a scene object's place in the hierarchy and tells the world when that place, its active
 * flag or its tag changes. Parent links live in the transforms, so the walks up to the root and
 * down by name go through them. Re-parenting stamps the old tree, relinks the transforms, and then
 * lets the world stamp the new tree and run hooks.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Write("SceneObject '" + Path() + "': layer " + std::to_string(layer) +
               " is outside 0..31; clamped");
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent()) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnActiveChanged(*this);
}

std::string SceneObject::Path() const {
  const SceneObject* p = parent();
  return p ? p->Path() + "/" + name_ : name_;
}

SceneObject* SceneObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->object() : nullptr;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (SceneObject* p = o->parent())
    o = p;
  return *o;
}

const SceneObject& SceneObject::Root() const {
  return const_cast<SceneObject*>(this)->Root();
}

// Writes the root's number only, so it has to run before an object leaves a tree as well as after
// it joins another.
void SceneObject::TreeChanged() {
  Root().treeVersion_ = ++world_->treeStamps_;
}

void SceneObject::SetTag(std::string tag) {
  tag_ = std::move(tag);
  world_->OnTagChanged();
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == this->parent()) return;
  // IsChildOf counts the transform itself, so an object is also refused as its own parent; either
  // case would make a loop that the walks to the root never leave.
  if (parent && parent->transform_.IsChildOf(transform_)) {
    Log::Write("SceneObject '" + Path() + "': cannot be parented under its own child");
    return;
  }
  // Read while the old parent is still linked; after the detach these would return the local
  // values.
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  const glm::vec3 scale = transform_.lossyScale();
  TreeChanged();  // the tree it leaves
  transform_.DetachFromParent();
  if (parent) {
    transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&transform_);
    transform_.Moved();
  }
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    // Local scale is world scale over the parent's: 3 under a parent of 2 gives 1.5. An axis where
    // the parent's scale is 0 takes the world scale undivided.
    const glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
    transform_.localScale_ =
        glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                  ps.z != 0 ? scale.z / ps.z : scale.z);
    transform_.Moved();
  }
  world_->OnActiveChanged(*this);
}

SceneObject* SceneObject::FindChild(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Transform* child : transform_.children()) {
    SceneObject& o = child->object();
    if (o.name_ != head) continue;
    if (slash == std::string::npos) return &o;
    // When this child lacks the rest of the path, the next one of the same name is tried: "B/C"
    // finds C under a second B.
    if (SceneObject* found = o.FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  world_->Attach(*this, std::move(c));
}

}  // namespace eng
