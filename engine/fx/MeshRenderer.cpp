/*
 * Shares materials by pointer and clones one only when material() is first called; setting a
 * shared material makes the next call clone again.
 */
#include "engine/fx/MeshRenderer.h"

namespace eng {

// ownMaterial_ is left at false, so the copy clones before changing anything.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other), mesh(other.mesh), material_(other.material_) {}

Material& MeshRenderer::material() {
  if (!ownMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    material_->SetName(material_->name() + " (Instance)");
    ownMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownMaterial_ = false;
}

}  // namespace eng
