#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/fx/Material.h"

namespace eng {

// The unit meshes (engine/render/PrimitiveMesh.h describes each).
enum class MeshKind { Box, Sphere, Cylinder, Cone, Plane, RoundedBox, Torus, Capsule, Wedge };
inline constexpr int kMeshKindCount = 9;

// Draws a unit mesh of its kind through the object's transform, with a material. Materials are
// shared between renderers until one asks for material(): from then on it has its own copy, so
// changing it touches no other renderer.
class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshKind mesh = MeshKind::Box;

  MeshRenderer() = default;
  // A copy (a template's instance) shares the material again until it asks for its own.
  MeshRenderer(const MeshRenderer& other);

  void Reflect(FieldVisitor& v) override { v("mesh", mesh); }

  // The renderer's own material, copied from the shared one at the first call.
  Material& material();
  // The material the renderer draws with; the shared one until material() was called.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  bool hasOwnMaterial() const { return ownMaterial_; }

 private:
  std::shared_ptr<Material> material_;
  bool ownMaterial_ = false;
};

}  // namespace eng
