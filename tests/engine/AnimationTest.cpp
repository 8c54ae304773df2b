/*
 * Runs clips on scene objects by stepping a world in fixed frames and reading the animated
 * transform after each step. The shared fixture gives a popup two clips that slide it along y, one
 * in and one out, and the hand and door tests build their own objects and clips. Playback moves
 * only with game time, so each expected value is the clip's value after the frames run so far. A
 * clip has to be added before it can be played by name.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::AnimationClip;
using eng::AnimProperty;

// Builds one curve with two keys and an empty path. Only y moves: from at time 0 and to at length,
// with a straight line between, so a slide from -500 to 0 over 0.5 s stands at -250 after 0.25 s.
AnimationClip Slide(const std::string& name, float from, float to, float length) {
  AnimationClip c;
  c.name = name;
  c.curves.push_back(
      {"", AnimProperty::AnchoredPosition, {{0, {0, from, 0}}, {length, {0, to, 0}}}});
  return c;
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    canvas.AddComponent<eng::Canvas>();
    rect = &popup.AddComponent<eng::RectTransform>();
    anim = &popup.AddComponent<eng::Animation>();
    // Off, so that the popup rests until a test calls Play.
    anim->playAutomatically = false;
    // Play() without a name takes this clip, the first one added.
    anim->AddClip(Slide("UPGRADEVIS", -500, 0, 0.5f));
    anim->AddClip(Slide("UPGRADEVIS 1", 0, -500, 0.25f));
  }
  void Frames(int n) {
    // An eighth of a second is exact in binary, so four frames add up to exactly 0.5 s and clips
    // end on a frame boundary.
    for (int i = 0; i < n; ++i)
      world.Frame(0.125f);
  }
  float y() const { return rect->anchoredPosition().y; }

  // The order matters: the world is built on the store, and the objects below are made by the
  // world.
  eng::MemoryStore store;
  eng::World world{store};
  eng::SceneObject& canvas = world.CreateObject("Canvas");
  eng::SceneObject& popup = world.CreateObject("Popup", &canvas);
  eng::RectTransform* rect = nullptr;
  eng::Animation* anim = nullptr;
};

TEST_F(AnimationTest, DefaultClipPlaysFromTheStartAndStopsAtItsEnd) {
  ASSERT_TRUE(anim->Play());
  EXPECT_EQ(anim->currentClip(), "UPGRADEVIS");
  EXPECT_FLOAT_EQ(y(), -500);
  Frames(2);
  EXPECT_FLOAT_EQ(y(), -250);
  EXPECT_TRUE(anim->IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(y(), 0);
  EXPECT_FALSE(anim->IsPlaying());

  // Playing again restarts, also in the middle of a run.
  anim->Play();
  Frames(1);
  anim->Play();
  EXPECT_FLOAT_EQ(y(), -500);
  EXPECT_FLOAT_EQ(anim->time(), 0);
  // A quarter of the clip from the restart: -500 + 500 / 4 = -375.
  Frames(1);
  EXPECT_FLOAT_EQ(y(), -375);
}

TEST_F(AnimationTest, NamedClipStopAndGameTime) {
  anim->Play();
  ASSERT_TRUE(anim->Play("UPGRADEVIS 1"));
  EXPECT_TRUE(anim->IsPlaying("UPGRADEVIS 1"));
  EXPECT_FALSE(anim->IsPlaying("UPGRADEVIS"));
  Frames(1);
  // One frame is half of this 0.25 s clip, so y is halfway from 0 to -500.
  EXPECT_FLOAT_EQ(y(), -250);

  // A paused game holds the clip where it is.
  world.time().timeScale = 0;
  Frames(3);
  EXPECT_FLOAT_EQ(y(), -250);
  world.time().timeScale = 1;

  // Stopping leaves the popup at the pose it had reached; it is not put back to the start.
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
  Frames(1);
  EXPECT_FLOAT_EQ(y(), -250);

  eng::LogCapture log;
  EXPECT_FALSE(anim->Play("missing"));
  EXPECT_TRUE(log.Contains("no clip \"missing\""));
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenShownAndInterpolatesTransforms) {
  eng::SceneObject& hand = world.CreateObject("Hand");
  // Hidden before the component and clip are added, so that showing it is what starts the clip.
  hand.SetActive(false);
  auto& a = hand.AddComponent<eng::Animation>();
  AnimationClip tap;
  tap.name = "tap";
  tap.loop = true;
  tap.curves.push_back({"", AnimProperty::LocalScale, {{0, {1, 1, 1}}, {0.5f, {0.5f, 0.5f, 1}}}});
  tap.curves.push_back({"", AnimProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {0.5f, {0, 0, 40}}}});
  a.AddClip(tap);
  hand.SetActive(true);
  EXPECT_TRUE(a.IsPlaying());
  Frames(1);
  // A quarter of the way: 1 - 0.5 / 4 = 0.875, and 40 / 4 = 10 degrees.
  EXPECT_NEAR(hand.transform().localScale().x, 0.875f, 1e-5);
  EXPECT_NEAR(hand.transform().localEulerAngles().z, 10.0f, 1e-3);
  Frames(3);  // half a second: looped back to the start
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_NEAR(hand.transform().localScale().x, 1.0f, 1e-5);
}

TEST_F(AnimationTest, AnimatorPlaysNamedStates) {
  eng::SceneObject& door = world.CreateObject("Door");
  auto& animator = door.AddComponent<eng::Animator>();
  AnimationClip open, close;
  open.name = "OpenDoor";
  open.curves.push_back({"", AnimProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {0.5f, {0, 70, 0}}}});
  close.name = "CloseDoor";
  close.curves.push_back(
      {"", AnimProperty::LocalEulerAngles, {{0, {0, 70, 0}}, {0.5f, {0, 0, 0}}}});
  animator.AddState(open);
  animator.AddState(close);

  ASSERT_TRUE(animator.Play("OpenDoor"));
  // Eight frames are 1 s, twice the clip's length, so this also shows that the end pose holds.
  Frames(8);
  EXPECT_EQ(animator.currentState(), "OpenDoor");
  EXPECT_NEAR(door.transform().localEulerAngles().y, 70, 1e-3);
  animator.Play("CloseDoor");
  Frames(2);
  EXPECT_NEAR(door.transform().localEulerAngles().y, 35, 1e-3);
  // A state that does not exist is refused and the current one stays.
  EXPECT_FALSE(animator.Play("Fly"));
  EXPECT_EQ(animator.currentState(), "CloseDoor");
}

}  // namespace
