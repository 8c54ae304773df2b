/*
 * Works out world placement from local values on demand and keeps the results until something
 * above them changes. Setters write local values and call Moved(), which marks the kept matrices
 * and rotation stale here and below; the getters fill them again, asking the parent first. World
 * setters convert through the parent's inverse, so what is stored stays local.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"

namespace eng {

// A point is scaled first, then rotated, then moved, since the matrix nearest the vector acts
// first.
glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

const glm::mat4& Transform::localToWorld() const {
  if (localToWorldStale_) {
    localToWorld_ = parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
    localToWorldStale_ = false;
  }
  return localToWorld_;
}

const glm::mat4& Transform::worldToLocal() const {
  if (worldToLocalStale_) {
    worldToLocal_ = glm::inverse(localToWorld());
    worldToLocalStale_ = false;
  }
  return worldToLocal_;
}

void Transform::Moved() {
  // Working anything out here works out the same above first, so when all is stale here it
  // is stale below too.
  if (localToWorldStale_ && worldToLocalStale_ && rotationStale_) return;
  ++moves_;
  localToWorldStale_ = worldToLocalStale_ = rotationStale_ = true;
  for (Transform* child : children_)
    child->Moved();
}

glm::vec3 Transform::position() const {
  // Needs only the parent's matrix, so reading a position leaves this transform's own matrices
  // stale.
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::rotation() const {
  if (rotationStale_) {
    rotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    rotationStale_ = false;
  }
  return rotation_;
}

// Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent it only
// approximates the scale in the matrix.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f)) : world;
  Moved();
}

void Transform::SetRotation(const glm::quat& world) {
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
  Moved();
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
  // Each call converts through the parent alone, so the order of the two does not matter.
  SetPosition(world);
  SetRotation(rot);
}

glm::quat Transform::Euler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Brings each angle into range: -90 becomes 270. A tiny negative such as -0.00005 would come
    // out just under 360, so it is read as 0.
    d[i] = std::fmod(d[i], 360.0f);
    if (d[i] < 0) d[i] += 360.0f;
    if (d[i] >= 359.9999f) d[i] = 0.0f;
  }
  return d;
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  localRotation_ = Euler(d);
  Moved();
}
glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(Euler(d));
}

void Transform::Rotate(const glm::vec3& degrees) {
  // Multiplying on the right turns about the object's own axes; normalizing stops repeated turns
  // from drifting off unit length.
  localRotation_ = glm::normalize(localRotation_ * Euler(degrees));
  Moved();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

Transform* Transform::GetChild(size_t i) const {
  if (i >= children_.size()) ThrowOutOfRange(i, children_.size());
  return children_[i];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

size_t Transform::SiblingIndex() const {
  // A root has no sibling list here, so it gives 0 just as a first child does.
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<size_t>(it - parent_->children_.begin());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // The remaining siblings keep their order, which SiblingIndex and the depth-first searches
  // follow.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Moved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Goes through the owner so that the loop check, tree stamps and hooks apply here too.
  owner_->SetParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

}  // namespace eng
