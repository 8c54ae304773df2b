/*
 * Fills the bound 2D texture and sets its sampling. UploadMipmapped sends the full image as level
 * 0, then shrinks it on the CPU with Halve and uploads each result until a 1x1 level is done. Both
 * public functions act on the current binding, so the caller binds the texture first.
 */
#include "engine/render/TextureUpload.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace eng {
namespace {

// The next level down: each pixel the rounded mean of up to four (an odd edge drops its last
// row or column).
std::vector<uint8_t> Halve(const std::vector<uint8_t>& src, glm::ivec2 size, glm::ivec2 half,
                           int channels) {
  std::vector<uint8_t> dst(static_cast<size_t>(half.x * half.y * channels));
  for (int y = 0; y < half.y; ++y) {
    // The clamp matters once a side is down to one pixel: with size.y 1 both rows are 0, so that
    // row counts twice and the mean still holds.
    const int y0 = std::min(2 * y, size.y - 1), y1 = std::min(2 * y + 1, size.y - 1);
    for (int x = 0; x < half.x; ++x) {
      const int x0 = std::min(2 * x, size.x - 1), x1 = std::min(2 * x + 1, size.x - 1);
      for (int c = 0; c < channels; ++c) {
        auto at = [&](int px, int py) {
          return static_cast<int>(src[static_cast<size_t>((py * size.x + px) * channels + c)]);
        };
        // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1. Four times 255 gives 1022 / 4 =
        // 255, so the byte cannot overflow.
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        dst[static_cast<size_t>((y * half.x + x) * channels + c)] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return dst;
}

}  // namespace

void UploadMipmapped(glm::ivec2 size, int channels, const uint8_t* pixels) {
  if (size.x <= 0 || size.y <= 0 || (channels != 1 && channels != 4) || !pixels) {
    Log::Write("a texture with no pixels or an unknown layout is not uploaded");
    return;
  }
  const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
  const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
  // Rows are packed, and GL's default alignment of 4 would misread a one-channel image whose width
  // is not a multiple of four.
  GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  std::vector<uint8_t> level(pixels, pixels + static_cast<size_t>(size.x * size.y * channels));
  for (int i = 0;; ++i) {
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, i, internal, size.x, size.y, 0, format, GL_UNSIGNED_BYTE,
                          level.data()));
    // Tested after the upload so the 1x1 level is included: 8x2 goes through 4x1 and 2x1 to 1x1.
    if (size == glm::ivec2(1)) break;
    const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
    level = Halve(level, size, half, channels);
    size = half;
  }
  GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
}

void SetSampling(int minFilter, int magFilter, int wrap) {
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap));
}

}  // namespace eng
