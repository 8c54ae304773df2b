#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace eng {

// One thing that reached the game between two frames, tagged with the frame it came before.
struct RecordedEvent {
  enum class Kind { Pointer, Key, Screen, Time, Action };
  long frame = 0;
  Kind kind = Kind::Pointer;
  int finger = 0;
  glm::vec2 position{0.0f};  // a pointer's position, or the screen size
  Key key = Key::Count;
  bool down = false;  // a pointer or key pressed; for Time, paused
  float timeScale = 1.0f;
  std::string action;  // an application's own action by name (closing an ad)
};

// Everything that drives a run, as --record writes it and --replay reads it: the start-up
// settings, each frame's time and every input between frames.
struct Recording {
  std::string version;
  uint32_t seed = 1;
  float dt = 1.0f / 60.0f;
  glm::vec2 screen{0.0f};
  std::optional<int> scene;
  // File contents; none means the run had no such file.
  std::optional<std::string> remoteConfig;
  std::optional<std::string> adConfig;
  // The save store at start, as DumpStore writes it.
  nlohmann::json store = nlohmann::json::object();
  // Frame times run-length coded: {dt, frames}.
  std::vector<std::pair<float, long>> frameTimes;
  std::vector<RecordedEvent> events;

  void AddFrame(float frameTime);
  long frameCount() const;
  // "" or why the file could not be written or read.
  std::string Save(const std::string& path) const;
  // Every field is checked for its type and range; a bad one is refused by name, and `out`
  // is left as it was.
  static std::string Load(const std::string& path, Recording& out);
  // The same from the text of a file called `name`.
  static std::string Parse(const std::string& text, const std::string& name, Recording& out);
};

}  // namespace eng
