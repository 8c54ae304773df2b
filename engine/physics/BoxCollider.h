#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A box of `size` (local units, scaled by the object) around `center`.
class BoxCollider : public ColliderOf<BoxCollider> {
 public:
  glm::vec3 size{1.0f};

  WorldShape ComputeShape() const override;
  glm::vec3 extent() const override { return size; }
  void Reflect(FieldVisitor& v) override {
    Collider::Reflect(v);
    v("size", size);
  }
};

}  // namespace eng
