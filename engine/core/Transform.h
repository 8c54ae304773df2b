#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class SceneObject;

// Placement of a scene object: local position, rotation and scale under its parent.
// y is up and z runs along the track. Euler angles are degrees applied z, then x, then y
// (q = qy * qx * qz); read back in [0, 360).
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Moved();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Moved();
  }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  glm::mat4 localMatrix() const;
  // Kept until this placement or one above it changes (the world rotation too); the same
  // numbers as computing them anew.
  const glm::mat4& localToWorld() const;
  const glm::mat4& worldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  // Rotates by Euler degrees in local space (the order above).
  void Rotate(const glm::vec3& degrees);
  void Translate(const glm::vec3& delta) {
    localPosition_ += delta;
    Moved();
  }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const;  // checked
  const std::vector<Transform*>& children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;
  size_t SiblingIndex() const;

  // Grows each time this placement or one above it changes after its matrix was last read:
  // equal counts around a read of localToWorld() mean the same world placement.
  const uint32_t& moves() const { return moves_; }

  static glm::quat Euler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

 private:
  friend class SceneObject;
  friend class World;
  void DetachFromParent();
  // This placement or its parent changed: the kept matrices here and below are made again.
  void Moved();

  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint32_t moves_ = 0;  // beside the placement: physics reads it of every collider each step
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Stale matrices here mean stale ones in every child too, so marking stops at a stale one.
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::mat4 worldToLocal_{1.0f};
  mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool localToWorldStale_ = true;
  mutable bool worldToLocalStale_ = true;
  mutable bool rotationStale_ = true;
};

}  // namespace eng
