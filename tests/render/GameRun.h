#pragma once

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// The real executable run as a player would, headless or drawing offscreen, with the shipped
// remote settings, and what it leaves behind: output, screenshots, JSON dumps.
namespace gamerun {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string output;
};

// Exit code of a run that could not get an OpenGL context.
constexpr int kNoWindow = 4;

// A shell command, with its output and stderr.
inline Result Shell(const std::string& command) {
  const std::string cmd = command + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  Result r;
  std::array<char, 512> buf{};
  while (pipe && fgets(buf.data(), buf.size(), pipe))
    r.output += buf.data();
  const int status = pipe ? pclose(pipe) : -1;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline Result Run(const std::string& args, bool offscreen) {
  return Shell(std::string(offscreen ? "SDL_VIDEODRIVER=offscreen " : "") + TAPDRIVE_BINARY +
               (offscreen ? " " : " --headless ") + "--remote-config " + TAPDRIVE_TEST_DATA +
               "/../../assets/remote-config.example.json " + args);
}

inline std::string Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
  return file.string();
}

inline nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream f(file);
  return nlohmann::json::parse(f, nullptr, false);
}

// An RGB screenshot, read with y from the bottom like the screen's own pixels.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  bool Load(const fs::path& file) {
    int n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &n, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
  }
  glm::ivec3 At(int x, int yFromBottom) const {
    const size_t i = (static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
  const glm::ivec3 d = glm::abs(a - b);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

}  // namespace gamerun
