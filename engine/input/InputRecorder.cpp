/*
 * Logs a run by tapping Input for raw feeds and by comparing screen, pause and time scale with
 * stored copies at each input step. An event fed between frames gets the number of the frame about
 * to start, because the counter advances at the end of ReadInput.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng {

InputRecorder::InputRecorder(Input& input, World& world, Recording start)
    : input_(input),
      recording_(std::move(start)),
      screen_(input.screenSize()),
      paused_(world.time().paused),
      timeScale_(world.time().timeScale) {
  recording_.screen = screen_;
  // A long session grows these in large steps, not once a frame.
  recording_.events.reserve(4096);
  recording_.frameTimes.reserve(4096);
  input_.SetTap(this);
}

// The reference lasts only until the next event is added, as the vector may move, so callers fill
// it at once.
RecordedEvent& InputRecorder::Add(RecordedEvent::Kind kind) {
  RecordedEvent& e = recording_.events.emplace_back();
  e.frame = frame_;
  e.kind = kind;
  return e;
}

void InputRecorder::FedPointer(int fingerId, glm::vec2 position, bool down) {
  RecordedEvent& e = Add(RecordedEvent::Kind::Pointer);
  e.finger = fingerId;
  e.position = position;
  e.down = down;
}

void InputRecorder::FedKey(Key key, bool down) {
  RecordedEvent& e = Add(RecordedEvent::Kind::Key);
  e.key = key;
  e.down = down;
}

void InputRecorder::Action(const std::string& name) {
  Add(RecordedEvent::Kind::Action).action = name;
}

// The frame has begun: whatever changed since the last one came from outside it.
void InputRecorder::ReadInput(World& world) {
  if (input_.screenSize() != screen_) {
    screen_ = input_.screenSize();
    Add(RecordedEvent::Kind::Screen).position = screen_;
  }
  const GameTime& time = world.time();
  if (time.paused != paused_ || time.timeScale != timeScale_) {
    RecordedEvent& e = Add(RecordedEvent::Kind::Time);
    e.down = time.paused;
    e.timeScale = time.timeScale;
  }
  recording_.AddFrame(time.unscaledDeltaTime);
  ++frame_;
}

// Takes in clock changes made during the frame, which a replay would make again by itself. Without
// this copy the next ReadInput would log them as coming from outside.
void InputRecorder::EndFrame(World& world) {
  paused_ = world.time().paused;
  timeScale_ = world.time().timeScale;
}

}  // namespace eng
