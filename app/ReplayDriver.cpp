/*
 * Feeds recorded input into the game and advances it one frame at a time, each with its recorded
 * duration. Frame times are stored as runs, so 0.016 for 3 frames and then 0.02 for 1 plays frames
 * 0 to 3. One cursor moves through the events alongside.
 */
#include "app/ReplayDriver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

using Kind = eng::RecordedEvent::Kind;

void ReplayDriver::Apply(eng::World& world, eng::Input& input, const eng::RecordedEvent& e) {
  switch (e.kind) {
    case Kind::Pointer:
      input.FeedPointer(e.finger, e.position, e.down);
      break;
    case Kind::Key:
      input.FeedKey(e.key, e.down);
      break;
    case Kind::Screen:
      input.SetScreenSize(e.position);
      break;
    case Kind::Time:
      // A time event carries the paused state in its down field.
      world.time().paused = e.down;
      world.time().timeScale = e.timeScale;
      break;
    case Kind::Action:
      if (onAction_) onAction_(e.action);
      break;
  }
}

int ReplayDriver::Drive(eng::World& world, const std::function<void(long)>& advance, float) {
  eng::Input* input = world.GetSystem<eng::Input>();
  if (!input) {
    eng::Log::Write("replay: the game installed no input system");
    return 1;
  }
  input->SetScreenSize(recording_.screen);
  const auto& events = recording_.events;
  size_t next = 0;
  long frame = 0;
  for (const auto& [frameTime, frames] : recording_.frameTimes) {
    for (long i = 0; i < frames; ++i, ++frame) {
      // Events must be sorted by frame: the cursor waits at the first one not due now, holding
      // back those behind it.
      for (; next < events.size() && events[next].frame == frame; ++next)
        Apply(world, *input, events[next]);
      clock_.dt = frameTime;
      const uint64_t before = world.time().frameCount;
      advance(1);
      // The window closed or a signal came: the run ends here, as it would have.
      if (world.time().frameCount == before) return 0;
    }
  }
  eng::Log::Write("replay: " + std::to_string(frame) + " frames played");
  return 0;
}

}  // namespace game
