/*
 * Checks the small hint widgets: a hand that follows the pointer and changes size while it is
 * pressed, a tap hint that hides after enough presses, and a component that shows another object
 * when its own is hidden. Down and Up feed the pointer and run a frame at once, so each call is
 * one edge that the widgets have already seen when it returns. The last test joins the parts as
 * the prefab builds them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "game/presentation/ActivateOnDeactivate.h"
#include "game/presentation/HandUI.h"
#include "game/presentation/TapTapHand.h"
#include "game/scenes/PresentationPrefab.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct WidgetWorld {
  eng::MemoryStore store;
  eng::World world{store};
  eng::Input* input = nullptr;

  WidgetWorld() {
    eng::Log::SetEcho(false);
    input = &world.AddSystem(std::make_unique<eng::Input>());
  }
  ~WidgetWorld() { world.Shutdown(); }

  void Frame() { world.Frame(kDt); }
  void Down(glm::vec2 at = {10.0f, 20.0f}) {
    input->FeedPointer(0, at, true);
    Frame();
  }
  void Up(glm::vec2 at = {10.0f, 20.0f}) {
    input->FeedPointer(0, at, false);
    Frame();
  }
  game::HandUI& Hand(float speed) {
    auto& h = world.CreateObject("Hand").AddComponent<game::HandUI>();
    h.minScale = 0.5f;
    h.maxScale = 1.5f;
    h.speed = speed;
    return h;
  }
};

TEST(HandUITest, FollowsThePointerAndEasesBetweenTheTwoScales) {
  WidgetWorld w;
  game::HandUI& hand = w.Hand(6.0f);  // a tenth of the way per frame
  w.Frame();
  EXPECT_FLOAT_EQ(hand.targetScale, 1.5f);
  // 6 x 1/60 = 0.1 of the way: width goes from 1 towards 1.5 and reaches 1.05, while depth goes
  // from 1 towards 0 and reaches 0.9.
  EXPECT_NEAR(hand.transform().localScale().x, 1.05f, 1e-5f);
  EXPECT_NEAR(hand.transform().localScale().z, 0.9f, 1e-5f) << "depth tends to 0";

  w.Down({300.0f, 400.0f});
  EXPECT_FLOAT_EQ(hand.targetScale, 0.5f);
  EXPECT_EQ(hand.transform().position(), glm::vec3(300.0f, 400.0f, 0.0f));
  w.Frame();
  EXPECT_FLOAT_EQ(hand.targetScale, 0.5f) << "held: still pressed";
  w.Up({320.0f, 410.0f});
  EXPECT_FLOAT_EQ(hand.targetScale, 1.5f);
  EXPECT_EQ(hand.transform().position(), glm::vec3(320.0f, 410.0f, 0.0f));
}

TEST(HandUITest, SpeedZeroKeepsTheScaleAndAHugeSpeedJumps) {
  WidgetWorld w;
  game::HandUI& still = w.Hand(0.0f);
  // A step of far more than the whole way must stop at the target, so the scale lands exactly on
  // 0.5 and 1.5 and does not shoot past.
  game::HandUI& fast = w.Hand(1e6f);
  w.Frame();
  w.Down();
  EXPECT_EQ(still.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(fast.transform().localScale(), glm::vec3(0.5f, 0.5f, 0.0f));
  w.Up();
  EXPECT_EQ(fast.transform().localScale(), glm::vec3(1.5f, 1.5f, 0.0f));
}

TEST(TapTapHandTest, HidesAtTheSixthPressAndAtEveryLaterShowing) {
  WidgetWorld w;
  eng::SceneObject& hint = w.world.CreateObject("TapHint");
  auto& tap = hint.AddComponent<game::TapTapHand>();
  w.Frame();
  for (int i = 0; i < 5; ++i) {
    w.Down();
    w.Up();
  }
  EXPECT_EQ(tap.tapCount, 5);
  EXPECT_TRUE(hint.activeSelf());
  w.Down();
  EXPECT_FALSE(hint.activeSelf()) << "hidden in the frame of the sixth press";
  hint.SetActive(true);
  // The pointer is still held from the sixth press. The count stays at 6, so holding is not
  // another press, and the limit already reached hides the hint again.
  w.Frame();
  EXPECT_FALSE(hint.activeSelf()) << "no further press needed";
  EXPECT_EQ(tap.tapCount, 6);
}

TEST(ActivateOnDeactivateTest, HidingTheCarrierShowsTheObject) {
  WidgetWorld w;
  eng::SceneObject& shown = w.world.CreateObject("Next");
  eng::SceneObject& parent = w.world.CreateObject("Panel");
  eng::SceneObject& carrier = w.world.CreateObject("Hint", &parent);
  carrier.AddComponent<game::ActivateOnDeactivate>().obj = &shown;
  w.Frame();
  shown.SetActive(false);  // hidden by someone else first
  carrier.SetActive(false);
  EXPECT_TRUE(shown.activeSelf());

  // The carrier has to be shown again first, since an object that is already inactive would not be
  // deactivated by hiding its parent.
  carrier.SetActive(true);
  shown.SetActive(false);
  parent.SetActive(false);  // through a parent as well
  EXPECT_TRUE(shown.activeSelf());
}

TEST(HintHandsPrefabTest, TapHintHandsOverWhenItHidesItself) {
  WidgetWorld w;
  eng::SceneObject& canvas = w.world.CreateObject("Canvas");
  eng::SceneObject& next = w.world.CreateObject("Tutorial1");
  next.SetActive(false);
  game::HintHandsPrefab hints = game::BuildHintHands(w.world, canvas, &next);
  w.Frame();
  // The sixth press hides the hint, and that hiding is what shows the next object; the hand is
  // independent of the hint and stays.
  for (int i = 0; i < 6; ++i) {
    w.Down();
    w.Up();
  }
  EXPECT_FALSE(hints.tapHint->object().activeSelf());
  EXPECT_TRUE(next.activeSelf());
  EXPECT_TRUE(hints.hand->object().activeSelf());
}

}  // namespace
