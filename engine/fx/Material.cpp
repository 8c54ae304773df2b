/*
 * Reads look a property up without adding it, while the texture setters create the slot on first
 * use.
 */
#include "engine/fx/Material.h"

namespace eng {

glm::vec4 Material::GetColor(const std::string& property) const {
  const auto it = colors_.find(property);
  return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

const std::string& Material::GetTexture(const std::string& property) const {
  // Static because the result is a reference, which has to outlive the call.
  static const std::string none;
  const auto it = textures_.find(property);
  return it == textures_.end() ? none : it->second.texture;
}

void Material::SetTexture(const std::string& property, std::string texture) {
  textures_[property].texture = std::move(texture);
}

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
  const auto it = textures_.find(property);
  return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

void Material::SetTextureOffset(const std::string& property, glm::vec2 offset) {
  textures_[property].offset = offset;
}

bool ColorsEqual(glm::vec4 a, glm::vec4 b) {
  const glm::vec4 d = a - b;
  // Compares squared lengths, so 1e-5 becomes 1e-10 and no root is needed; alpha counts too.
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace eng
