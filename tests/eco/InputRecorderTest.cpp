/*
 * Feeds input to a world with a recorder attached, saves the recording, loads it again and
 * compares. An event carries the number of frames already run when it arrived, and frame times are
 * stored as runs of equal length, so a replay can put both back in order.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/store/MemoryStore.h"
#include "tests/eco/EcoDir.h"

namespace {

using Kind = eng::RecordedEvent::Kind;

class InputRecorderTest : public eco::EcoTest {
 protected:
  // The recorder takes a reference to the input system, so Input has to be added first. The world
  // owns both, and the pointers are borrowed from it.
  InputRecorderTest() {
    input = &world.AddSystem(std::make_unique<eng::Input>());
    recorder =
        &world.AddSystem(std::make_unique<eng::InputRecorder>(*input, world, eng::Recording{}));
  }
  // Declared before world, which is built on it and must be destroyed first.
  eng::MemoryStore store;
  eng::World world{store};
  eng::Input* input = nullptr;
  eng::InputRecorder* recorder = nullptr;
};

// What reaches the game between frames is tagged with the frame it came before, and survives
// the file: the window's pause on focus loss, a resize, a tap, a key.
TEST_F(InputRecorderTest, EventsBetweenFramesKeepTheirFrameThroughTheFile) {
  world.Frame(0.02f);
  input->FeedPointer(0, {10, 20}, true);
  world.Frame(0.02f);
  input->FeedPointer(0, {10, 20}, false);
  input->SetScreenSize({300, 600});
  world.time().paused = true;
  world.Frame(0.05f);
  input->FeedKey(eng::Key::F1, true);
  world.Frame(0.05f);

  // Save and Load return an error text, empty on success.
  ASSERT_EQ(recorder->recording().Save(Path("r.json")), "");
  eng::Recording r;
  ASSERT_EQ(eng::Recording::Load(Path("r.json"), r), "");
  EXPECT_EQ(r.frameCount(), 4);
  ASSERT_EQ(r.frameTimes.size(), 2u);
  // Two frames of 0.02 s and two of 0.05 s make two runs, the second being 0.05 s twice.
  EXPECT_EQ(r.frameTimes[1], std::make_pair(0.05f, 2L));
  const struct {
    long frame;
    Kind kind;
  } expected[] = {
      {1, Kind::Pointer}, {2, Kind::Pointer}, {2, Kind::Screen}, {2, Kind::Time}, {3, Kind::Key}};
  ASSERT_EQ(r.events.size(), std::size(expected));
  for (size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(r.events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(r.events[i].kind, expected[i].kind) << i;
  }
  EXPECT_TRUE(r.events[0].down);
  EXPECT_EQ(r.events[0].position, glm::vec2(10, 20));
  EXPECT_EQ(r.events[2].position, glm::vec2(300, 600));
  EXPECT_TRUE(r.events[3].down) << "paused";
  EXPECT_EQ(r.events[4].key, eng::Key::F1);
}

}  // namespace
