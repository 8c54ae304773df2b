#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A sphere of `radius` around `center`, scaled by the object's largest scale axis.
class SphereCollider : public ColliderOf<SphereCollider> {
 public:
  float radius = 0.5f;

  WorldShape ComputeShape() const override;
  glm::vec3 extent() const override { return glm::vec3(radius); }
  void Reflect(FieldVisitor& v) override {
    Collider::Reflect(v);
    v("radius", radius);
  }
};

}  // namespace eng
