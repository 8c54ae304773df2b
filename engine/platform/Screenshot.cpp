/*
 * Checks the pixel buffer, creates the target's folder, encodes the PNG into a string and hands
 * that to OutputFile, passing back its result.
 */
#include "engine/platform/Screenshot.h"

#include <filesystem>

#include <stb/stb_image_write.h>

#include "engine/core/OutputFile.h"

namespace eng {

std::string WritePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& rgba) {
  // Widening before multiplying avoids int overflow; 1920 by 1080 needs 8294400 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return "no frame to write";
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // The error code form reports a failure without throwing.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Encoded in memory, so the file's own writes and close are checked.
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                           static_cast<size_t>(size));
  };
  // The stride of width * 4 means rows are packed without padding.
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    return "cannot encode the screenshot '" + path + "'";
  }
  return OutputFile::Write(path, "the screenshot", png);
}

}  // namespace eng
