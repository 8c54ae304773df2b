#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/input/InputTap.h"
#include "engine/input/Recording.h"

namespace eng {

class Input;

// Writes a run into a Recording as it goes: each frame's time, every raw input fed, and the
// screen size, pause and time scale whenever they change between frames (a window losing the
// focus pauses the game from outside it).
class InputRecorder final : public FrameSystem, public InputTap {
 public:
  // Taps `input`: a system of the same world, so the two go together. `world` gives the
  // starting clock.
  InputRecorder(Input& input, World& world, Recording start);

  void FedPointer(int fingerId, glm::vec2 position, bool down) override;
  void FedKey(Key key, bool down) override;
  // Something the application did between frames that the game cannot see as input.
  void Action(const std::string& name);

  void ReadInput(World& world) override;
  void EndFrame(World& world) override;

  const Recording& recording() const { return recording_; }

 private:
  RecordedEvent& Add(RecordedEvent::Kind kind);

  Input& input_;
  Recording recording_;
  long frame_ = 0;
  glm::vec2 screen_;
  bool paused_;
  float timeScale_;
};

}  // namespace eng
