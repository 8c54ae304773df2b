/*
 * Feeds finger states into the input system and checks when on-screen buttons count as held. A
 * test queues states with Finger, lets Frame process them and then reads the buttons, while a
 * Reader that ticks earlier records what other components would see within the frame. A press
 * belongs to the button the finger went down on, and lasts till that finger lifts or the button is
 * turned off.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::HoldButton;

// Reads a hold button in its own tick; made before the buttons, so it ticks before them.
class Reader : public eng::ComponentOf<Reader> {
 public:
  eng::Ptr<HoldButton> button;
  bool seen = false;
  void Tick() override { seen = button->held(); }
};

// A 1080 x 1920 screen with two 200 x 200 hold buttons: gas at (800..1000, 200..400) and
// steer at (80..280, 200..400).
class HoldButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    reader = &world.CreateObject("Reader").AddComponent<Reader>();
    canvas.AddComponent<eng::Canvas>();
    // Positions count from the middle of the screen, (540, 960): adding (360, -660) puts the
    // centre of gas at (900, 300), which is the point onGas.
    gas = &Pad("Gas", {360, -660});
    steer = &Pad("Steer", {-360, -660});
    reader->button = gas;
    // One frame runs without fingers, so each test starts with buttons that have already been
    // through a frame.
    Frame();
  }
  // The shutdown runs here while the store and the other members still exist; they are destroyed
  // after this body.
  ~HoldButtonTest() override { world.Shutdown(); }

  HoldButton& Pad(const std::string& name, glm::vec2 at) {
    eng::SceneObject& o = world.CreateObject(name, &canvas);
    auto& rect = o.AddComponent<eng::RectTransform>();
    rect.sizeDelta = {200, 200};
    rect.SetAnchoredPosition(at);
    o.AddComponent<eng::Image>();
    return o.AddComponent<HoldButton>();
  }
  void Frame() { world.Frame(1.0f / 60.0f); }
  void Finger(int id, glm::vec2 at, bool down) { input.FeedPointer(id, at, down); }

  eng::MemoryStore store;
  eng::World world{store};
  // Members are initialised in the order they are declared, so the world has to stand above the
  // systems and the canvas made in it.
  eng::Input& input = world.AddSystem(std::make_unique<eng::Input>());
  eng::Interface& ui = world.AddSystem(std::make_unique<eng::Interface>(world));
  eng::SceneObject& canvas = world.CreateObject("Canvas");
  Reader* reader = nullptr;
  HoldButton* gas = nullptr;
  HoldButton* steer = nullptr;
  const glm::vec2 onGas{900, 300}, onSteer{180, 300}, away{540, 1200};
};

TEST_F(HoldButtonTest, HeldFromTheFrameAFingerGoesDownOnItTillItLifts) {
  Finger(0, onGas, true);
  Frame();
  EXPECT_TRUE(reader->seen) << "read before its own tick, the press is already there";
  EXPECT_TRUE(gas->held());
  EXPECT_FALSE(steer->held());
  Finger(0, away, true);  // the thumb drifts off the pad
  Frame();
  Frame();
  EXPECT_TRUE(gas->held());
  Finger(0, away, false);
  Frame();
  EXPECT_FALSE(gas->held());
  EXPECT_FALSE(reader->seen);

  // A finger that went down elsewhere presses nothing it slides onto.
  Finger(0, away, true);
  // This frame makes the finger go down outside the pad before it slides; without it both
  // positions would be fed within a single frame.
  Frame();
  Finger(0, onGas, true);
  Frame();
  EXPECT_FALSE(gas->held());
  Finger(0, onGas, false);
  Frame();

  // A tap between two frames still holds for one.
  Finger(0, onGas, true);
  Finger(0, onGas, false);
  Frame();
  EXPECT_TRUE(gas->held());
  // The lift was fed before the last frame but takes effect only in this one.
  Frame();
  EXPECT_FALSE(gas->held());
}

TEST_F(HoldButtonTest, EachFingerHoldsItsOwnButtonAndTwoHoldOneTillBothLift) {
  Finger(0, onGas, true);
  Finger(1, onSteer, true);
  Frame();
  EXPECT_TRUE(gas->held());
  EXPECT_TRUE(steer->held());
  Finger(1, onSteer, false);
  Frame();
  EXPECT_TRUE(gas->held());
  EXPECT_FALSE(steer->held());

  Finger(2, onGas, true);
  Frame();
  // Fingers are counted one by one, so when finger 0 lifts the count drops to one and the button
  // stays held.
  EXPECT_EQ(gas->fingers(), 2);
  Finger(0, onGas, false);
  Frame();
  EXPECT_TRUE(gas->held()) << "the second finger still holds it";
  Finger(2, onGas, false);
  Frame();
  EXPECT_FALSE(gas->held());
}

TEST_F(HoldButtonTest, HiddenDisabledOrNotInteractableItLetsGoAndTakesNoPress) {
  struct Case {
    const char* what;
    void (*off)(HoldButton&);
    void (*on)(HoldButton&);
  } cases[] = {
      {"not interactable", [](HoldButton& b) { b.interactable = false; },
       [](HoldButton& b) { b.interactable = true; }},
      {"disabled", [](HoldButton& b) { b.SetEnabled(false); },
       [](HoldButton& b) { b.SetEnabled(true); }},
      {"hidden", [](HoldButton& b) { b.object().SetActive(false); },
       [](HoldButton& b) { b.object().SetActive(true); }},
  };
  // Each way of turning the button off is tried twice: with a finger already down, and with one
  // that goes down while it is off. Turning it on again must pick up neither, as a hold begins
  // only when a finger goes down on a working button.
  for (const Case& c : cases) {
    Finger(0, onGas, true);
    Frame();
    ASSERT_TRUE(gas->held()) << c.what;
    c.off(*gas);
    Frame();
    EXPECT_FALSE(gas->held()) << c.what;
    c.on(*gas);
    Frame();
    EXPECT_FALSE(gas->held()) << c.what << ": the finger that was let go stays let go";
    // The finger has to lift here, or the next touch with the same id would be a move and not a
    // new press.
    Finger(0, onGas, false);
    Frame();

    c.off(*gas);
    Finger(0, onGas, true);
    Frame();
    c.on(*gas);
    Frame();
    EXPECT_FALSE(gas->held()) << c.what << ": pressed while off";
    Finger(0, onGas, false);
    Frame();
  }
}

}  // namespace
