/*
 * Checks the pixel buffer, creates the target's missing folders and hands the pixels to stb.
 */
#include "engine/platform/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <stb/stb_image_write.h>

namespace eng {

std::string WritePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return "no frame to write";
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Cleared so the message cannot quote an error left by an earlier call.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    return "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : "");
  }
  return "";
}

}  // namespace eng
