/*
 * Checks how raw pointer and key states become touches, key edges and axes, how presses reach
 * objects in the scene, and how scripted commands drive the same path. Feeding only queues a
 * state; the next world frame makes it visible, so a test feeds, runs a frame and then reads.
 * PointerTest adds a camera, physics and the router to the plain fixture, and its objects write
 * the callbacks they get to one shared log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputCommands.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"

namespace {

using eng::Key;
using eng::TouchPhase;

class InputTest : public ::testing::Test {
 protected:
  // The system is added in the constructor, so input is ready when the constructor of a derived
  // fixture runs.
  InputTest() { input = &world.AddSystem(std::make_unique<eng::Input>()); }
  void Frame() { world.Frame(1.0f / 60.0f); }

  eng::MemoryStore store;
  eng::World world{store};
  eng::Input* input = nullptr;
};

TEST_F(InputTest, MouseButtonDrivesTouchZeroThroughItsPhases) {
  // A row holds one fed pointer state and what a single frame must make of it. Where touches is 0,
  // the phase is only a filler and is not compared.
  struct Step {
    glm::vec2 at;
    bool down;
    int touches;
    TouchPhase phase;
    bool wentDown, wentUp, held;
  };
  const Step steps[] = {
      {{10, 10}, false, 0, TouchPhase::Began, false, false, false},  // hovering is no touch
      {{10, 10}, true, 1, TouchPhase::Began, true, false, true},
      {{10, 10}, true, 1, TouchPhase::Stationary, false, false, true},
      {{30, 50}, true, 1, TouchPhase::Moved, false, false, true},
      {{40, 60}, false, 1, TouchPhase::Ended, false, true, false},
      {{40, 60}, false, 0, TouchPhase::Began, false, false, false},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(i);
    input->FeedPointer(0, s.at, s.down);
    Frame();
    // This is an assert because GetTouch(0) below would throw if the touch were missing.
    ASSERT_EQ(input->touchCount(), s.touches);
    if (s.touches) {
      EXPECT_EQ(input->GetTouch(0).phase, s.phase);
      EXPECT_EQ(input->GetTouch(0).position, s.at);
    }
    EXPECT_EQ(input->pointerWentDown(), s.wentDown);
    EXPECT_EQ(input->pointerWentUp(), s.wentUp);
    EXPECT_EQ(input->pointerHeld(), s.held);
    // The position follows the pointer even while the button is up.
    EXPECT_EQ(input->pointerPosition(), s.at);
  }
  // The last step left no touch, so even index 0 is out of range.
  EXPECT_THROW(input->GetTouch(0), eng::IndexOutOfRange);
}

TEST_F(InputTest, QuickTapBetweenFramesBeginsThenEndsNextFrame) {
  input->FeedPointer(0, {5, 5}, true);
  input->FeedPointer(0, {5, 5}, false);
  Frame();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input->pointerWentDown());
  // Nothing new is fed here. The release was held back for one frame, so code that looks once a
  // frame sees both the beginning and the end of the tap.
  Frame();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input->pointerWentUp());
  Frame();
  EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, KeysAndAxes) {
  input->FeedKey(Key::W, true);
  input->FeedKey(Key::Left, true);
  Frame();
  EXPECT_TRUE(input->GetKeyDown(Key::W));
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), -1.0f);
  // An axis whose keys are all up rests at 0, while W alone gives 1 and Left alone gives -1.
  EXPECT_FLOAT_EQ(input->GetAxis("Jump"), 0.0f);
  input->FeedKey(Key::S, true);  // both ways cancel
  // W goes up in the same frame as S goes down, so S alone counts and Vertical swings from 1 to
  // -1.
  input->FeedKey(Key::W, false);
  input->FeedKey(Key::Space, true);
  Frame();
  EXPECT_FALSE(input->GetKeyDown(Key::W));
  EXPECT_TRUE(input->GetKeyUp(Key::W));
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), -1.0f);
  EXPECT_FLOAT_EQ(input->GetAxis("Jump"), 1.0f);
  Frame();
  // The up edge lasts a single frame, like the down edge.
  EXPECT_FALSE(input->GetKeyUp(Key::W));
  // An unknown axis name is an error, not an axis at rest.
  EXPECT_THROW(input->GetAxis("Fire1"), eng::CallError);
  // A key pressed and released between frames goes down in one frame and up in the next.
  input->FeedKey(Key::P, true);
  input->FeedKey(Key::P, false);
  Frame();
  EXPECT_TRUE(input->GetKeyDown(Key::P));
  Frame();
  EXPECT_TRUE(input->GetKeyUp(Key::P));
}

TEST_F(InputTest, OverInterfaceAsksTheInstalledQuery) {
  input->FeedPointer(0, {100, 100}, true);
  Frame();
  // Until a query is installed, the touch does not count as over the interface.
  EXPECT_FALSE(input->IsOverInterface(0));
  input->SetInterfaceQuery([](glm::vec2 p) { return p.x < 200; });
  // No frame has run since the query was installed, so the answer comes from calling it now and
  // not from a value kept since the last frame.
  EXPECT_TRUE(input->IsOverInterface(0));
  input->FeedPointer(0, {300, 100}, true);
  Frame();
  EXPECT_FALSE(input->IsOverInterface(0));
}

// Logs the pointer callbacks its object gets.
class PointerLog : public eng::ComponentOf<PointerLog> {
 public:
  // The log belongs to the test and is only pointed to. Several objects write to the same one, so
  // the order of callbacks across objects can be compared.
  explicit PointerLog(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnPointerPress() override { log_->push_back(object().name() + " press"); }
  void OnPointerDrag() override { log_->push_back(object().name() + " drag"); }
  void OnPointerRelease() override { log_->push_back(object().name() + " release"); }

 private:
  std::vector<std::string>* log_;
};

class PointerTest : public InputTest {
 protected:
  PointerTest() {
    world.AddSystem(std::make_unique<eng::PointerRouter>());
    world.AddSystem(std::make_unique<eng::Physics>());
    eng::SceneObject& cam = world.CreateObject("cam");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<eng::Camera>();
    // Near and far lie on one line along z, at 5 and 10, so a press there has to choose between
    // them, while side stands apart at x 3. Near is the only trigger, which shows that triggers
    // take presses too.
    Target("near", {0, 0, 5}, true);
    Target("far", {0, 0, 10}, false);
    Target("side", {3, 0, 10}, false);
  }
  void Target(const char* name, glm::vec3 at, bool trigger) {
    eng::SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    auto& c = o.AddComponent<eng::BoxCollider>();
    c.isTrigger = trigger;
    o.AddComponent<PointerLog>(&log);
  }
  // Turns a world point into a screen position by dropping the depth from the camera's projection,
  // so the tests can aim at objects without knowing the screen size.
  glm::vec2 On(glm::vec3 p) const { return glm::vec2(camera->WorldToScreenPoint(p)); }
  // Each state gets a frame of its own, so a press, its drags and its release arrive as separate
  // steps.
  void Feed(glm::vec2 at, bool down) {
    input->FeedPointer(0, at, down);
    Frame();
  }

  eng::Camera* camera = nullptr;
  std::vector<std::string> log;
};

TEST_F(PointerTest, PressDragAndReleaseGoToTheNearestHitObject) {
  Feed(On({0, 0, 0}), true);  // the trigger in front is hit first
  // The pointer is now over side, yet near gets the drags and the release, because the press
  // decides who receives them. The call after this one does not move the pointer and still counts
  // as a drag.
  Feed(On({3, 0, 10}), true);
  Feed(On({3, 0, 10}), true);
  Feed(On({3, 0, 10}), false);  // released over another collider
  EXPECT_EQ(log,
            (std::vector<std::string>{"near press", "near drag", "near drag", "near release"}));
  log.clear();
  Feed(On({3, 0, 10}), true);
  Feed(On({3, 0, 10}), false);
  EXPECT_EQ(log, (std::vector<std::string>{"side press", "side release"}));
  log.clear();
  Feed({5, 5}, true);  // nothing under the pointer
  Feed({5, 5}, false);
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, PressedObjectHiddenMidDragGetsNothingMore) {
  Feed(On({3, 0, 10}), true);
  // Hiding the pressed object ends its part in the gesture: the drag and the release below are not
  // logged, and no other object gets them instead.
  world.FindPath("side")->SetActive(false);
  Feed(On({3, 0, 10}), true);
  Feed(On({3, 0, 10}), false);
  EXPECT_EQ(log, (std::vector<std::string>{"side press"}));
}

TEST_F(PointerTest, ScenarioCommandsTapPressMoveAndRelease) {
  eng::Scenario scenario;
  eng::AddInputCommands(scenario);
  // The tap gives side a press and a release. The move is spread over 3 frames, which gives near
  // three drags before its release.
  const std::string script =
      "tap-object side\n"
      "press-object near\n"
      "move-object side 3\n"
      "release\n"
      "key-down space\n"
      "key-up space\n";
  ASSERT_EQ(scenario.Parse(script, "test"), "");
  // The script lets time pass through this callback, so the frames it asks for are the fixture's
  // own and the log fills while the commands run.
  eng::ScenarioContext ctx{world,
                           [&](long n) {
                             for (long i = 0; i < n; ++i)
                               Frame();
                           },
                           1.0f / 60.0f, "test"};
  ASSERT_EQ(scenario.Run(ctx), "");
  EXPECT_EQ(log, (std::vector<std::string>{"side press", "side release", "near press", "near drag",
                                           "near drag", "near drag", "near release"}));
  // The release names no position and leaves the pointer where the move ended.
  EXPECT_EQ(input->pointerPosition(), On({3, 0, 10}));
  // The key went up in the last frame that ran, so its edge can still be read here.
  EXPECT_TRUE(input->GetKeyUp(Key::Space));

  // A missing argument is caught when the script is parsed, but an object that does not exist is
  // found out only when the script runs.
  EXPECT_NE(scenario.Parse("tap 1\n", "bad"), "");
  ASSERT_EQ(scenario.Parse("press-object nowhere\n", "missing"), "");
  EXPECT_NE(scenario.Run(ctx), "");
  // A frame count beyond a long must not reach the cast.
  ASSERT_EQ(scenario.Parse("move-object side 1e30\n", "far"), "");
  // 1e30 is a proper number and passes the parser, so the command itself has to refuse it, and its
  // message gives the allowed range.
  EXPECT_NE(scenario.Run(ctx).find("from 1 to 1e7"), std::string::npos);
}

}  // namespace
