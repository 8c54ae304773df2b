#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

// Uploads `pixels` (one or four bytes a pixel, rows packed) into the bound 2D texture with its
// whole mipmap chain, each level the mean of the four pixels under it. Made here, because a
// software driver's own mipmap generation compiles a blit program per format at start-up.
void UploadMipmapped(glm::ivec2 size, int channels, const uint8_t* pixels);

// The bound 2D texture's filters and its wrap on both axes (OpenGL enums).
void SetSampling(int minFilter, int magFilter, int wrap);

}  // namespace eng
