/*
 * Plays the whole game headless through GameFixture and checks what GameManager leaves behind: the
 * saved values, the telemetry records, the interface state and the current scene. Tests put saved,
 * remote or ad settings in place before Start where the starting level or screen depends on them,
 * then call the same methods the buttons would and step time in frames of a sixtieth of a second.
 * The last test does the same for the map camera.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/ui/Text.h"
#include "game/flow/MapSceneCam.h"
#include "game/flow/SavedState.h"
#include "tests/flow/FlowFixture.h"

namespace game {
namespace {

using testing::GameFixture;

// A missing key gives -999, a value the tests never expect, so the comparison fails visibly. A
// parameter of another type makes std::get throw.
int32_t IntParam(const TelemetryRecord& r, const std::string& key) {
  const auto* v = r.FindParam(key);
  return v ? std::get<int32_t>(*v) : -999;
}

TEST(GameManagerTest, FirstRunLoadsSceneThreeAtLevelOne) {
  GameFixture g;
  g.Start();
  EXPECT_EQ(g.world.sceneIndex(), 3);
  EXPECT_EQ(g.gm().levelNumText->text, "Level 1");
  ASSERT_EQ(g.telemetry().Count("level_started"), 1u);
  EXPECT_EQ(*g.telemetry().Last("level_started")->level, 1);
  EXPECT_NE(g.world.FindPath("GameManager"), nullptr);  // survived the load
  EXPECT_TRUE(g.gm().splashScreen->activeSelf());
  g.Seconds(1.6);
  EXPECT_FALSE(g.gm().splashScreen->activeSelf());
}

TEST(GameManagerTest, SuccessAdvancesAndLoopsAfterTheLastScene) {
  GameFixture g;
  // Written before Start, because the saved level decides which scene the first load ends in.
  Write(g.store, saved::reachedLevel, 11);
  g.Start();
  const int n = g.world.sceneCount();
  ASSERT_EQ(n, 13);
  struct Step {
    int reachedAfter;
    int levelAfter;
  } steps[] = {{12, 2}, {4, 3}, {5, 4}};  // loopAfter 3: after the last scene, index 4
  // From 11 the first success goes to 12, the last of the 13 scenes, and the next wraps to 4, then
  // 5. The number shown to the player keeps counting 2, 3, 4 and never wraps.
  for (const Step& s : steps) {
    g.gm().Success();
    EXPECT_EQ(Read(g.store, saved::reachedLevel), s.reachedAfter);
    EXPECT_EQ(Read(g.store, saved::fakeLevelNumber), s.levelAfter);
    // The record carries the level just finished, one less than the number already saved for the
    // next.
    EXPECT_EQ(*g.telemetry().Last("level_completed")->level, s.levelAfter - 1);
    g.gm().LoadReachedLevel();
    g.Frames(1);
    EXPECT_EQ(g.world.sceneIndex(), s.reachedAfter);
    EXPECT_EQ(g.gm().levelNumText->text, "Level " + std::to_string(s.levelAfter));
  }
}

TEST(GameManagerTest, LevelCompletedCarsZeroKeysThenTruncatedScore) {
  // 7.9 tells truncation from rounding, which would give 8.
  for (auto [money, score] : std::vector<std::pair<float, int>>{{1234.0f, 1234}, {7.9f, 7}}) {
    GameFixture g;
    g.Start();
    Write(g.store, saved::money, money);
    g.gm().Success();
    const auto r = g.telemetry().Last("level_completed");
    ASSERT_TRUE(r && r->params);
    ASSERT_EQ(r->params->size(), 3u);
    EXPECT_EQ((*r->params)[0].first, "");
    EXPECT_EQ((*r->params)[1].first, ".");
    EXPECT_EQ(IntParam(*r, ""), 0);
    EXPECT_EQ(IntParam(*r, "score"), score);
  }
}

TEST(GameManagerTest, NextButtonAppearsThreeSecondsAfterSuccess) {
  GameFixture g;
  g.Start();
  g.gm().Success();
  EXPECT_TRUE(g.gm().successMenu->activeSelf());
  EXPECT_FALSE(g.gm().nextButton->activeSelf());
  // 2.9 s is 174 frames and the next 0.2 s adds 12, so the two checks stand on either side of the
  // 180 frames that make three seconds.
  g.Seconds(2.9);
  EXPECT_FALSE(g.gm().nextButton->activeSelf());
  g.Seconds(0.2);
  EXPECT_TRUE(g.gm().nextButton->activeSelf());
}

TEST(GameManagerTest, EndLevelHandlerStaysSubscribedWithoutAVideo) {
  GameFixture g;
  g.ads().SetRewardedAvailability(AdAvailability::never);
  g.Start();
  g.gm().EndLevlMultiplierAddToShown();
  EXPECT_FALSE(g.gm().multiplierButton->activeSelf());
  EXPECT_EQ(g.telemetry().Count("rw_tapped"), 1u);
  // The handler remains registered although no video could play, and exactly once.
  EXPECT_EQ(g.ads().rewardedVideoShown.Count(&g.gm(), "EndLevelMultiplierSuccess"), 1u);
}

TEST(GameManagerTest, OfferCloseButtonRemovesTheLevelTwoHandler) {
  GameFixture g;
  g.ads().Init("test-key");
  g.Start();
  g.Seconds(6.0);  // the rewarded video loads
  // Needed for the test to mean anything: without a loaded video the tap does nothing, and there
  // would be no handler for the close button to remove.
  ASSERT_TRUE(g.ads().IsRewardedVideoAvailable());
  g.gm().OfferLevelMultiplier();
  EXPECT_TRUE(g.gm().upgradermultiplierOffer->activeSelf());
  g.gm().AddRewardedShownForUpgraderMultiplier();
  g.gm().UpgraderMuliplierOfferDenied();
  EXPECT_FALSE(g.gm().upgradermultiplierOffer->activeSelf());
  EXPECT_EQ(g.ads().rewardedVideoShown.Count(&g.gm(), "UpgraderMultiplierSuccess"), 0u);
  g.Seconds(10.0);  // the video plays out: nothing is raised
  EXPECT_EQ(Read(g.store, saved::upgraderSpawnLevel), 1);
  EXPECT_EQ(g.telemetry().Count("rw_successful"), 0u);
}

TEST(GameManagerTest, LevelTwoOfferWithoutVideoDoesNothing) {
  GameFixture g;
  g.ads().SetRewardedAvailability(AdAvailability::never);
  g.Start();
  g.gm().OfferLevelMultiplier();
  g.gm().AddRewardedShownForUpgraderMultiplier();
  // The offer stays open and no tap is recorded, unlike the end-level button, which counts its tap
  // even without a video.
  EXPECT_TRUE(g.gm().upgradermultiplierOffer->activeSelf());
  EXPECT_EQ(g.telemetry().Count("rw_tapped"), 0u);
}

TEST(GameManagerTest, EndLevelMultiplierTextUsesTheRemoteValue) {
  GameFixture g;
  g.remote().SetValue("endlevel_multiplier", 2.5);
  g.Start();
  EXPECT_EQ(g.gm().endLevelMoneyMultpilierText->text, "2.5X");
  // A second game with no remote value set shows the fallback text.
  GameFixture d;
  d.Start();
  EXPECT_EQ(d.gm().endLevelMoneyMultpilierText->text, "0X");
}

TEST(GameManagerTest, TamperedReachedLevelFallsBackToTheFirstLevel) {
  // 0 and 2 are real scene indices but not levels, 2 being the map; 99 and -5 are outside the
  // list.
  for (int bad : {0, 2, 99, -5}) {
    GameFixture g;
    Write(g.store, saved::reachedLevel, bad);
    g.Start();
    EXPECT_EQ(g.world.sceneIndex(), 3) << bad;
    EXPECT_EQ(g.world.FindObjectsOfType<GameManager>().size(), 1u);
  }
}

TEST(GameManagerTest, PlayTransactionEveryTwoMinutes) {
  GameFixture g;
  Write(g.store, saved::totalEarn, 40.0f);
  Write(g.store, saved::money, 25.0f);
  g.Start();
  g.Seconds(119.0);
  EXPECT_EQ(g.telemetry().Count("play_transaction"), 0u);
  // Brings the total to 120.5 s, just past the mark. The first record says minute 2, since the
  // count rises by two each time.
  g.Seconds(1.5);
  auto r = g.telemetry().Last("play_transaction");
  ASSERT_TRUE(r);
  EXPECT_EQ(IntParam(*r, "minute"), 2);
  EXPECT_DOUBLE_EQ(std::get<double>(*r->FindParam("total_earn")), 40.0);
  EXPECT_DOUBLE_EQ(std::get<double>(*r->FindParam("current_money")), 25.0);
  ASSERT_EQ(r->params->size(), 4u);
  EXPECT_EQ((*r->params)[3].first, "current_money");
  g.Seconds(120.0);
  EXPECT_EQ(IntParam(*g.telemetry().Last("play_transaction"), "minute"), 4);
  // The minute count is saved as well as reported.
  EXPECT_EQ(Read(g.store, saved::minute), 4);
}

TEST(MapSceneTest, StopsAtBothEndsAndReportsEveryOpening) {
  GameFixture g;
  g.Start();
  for (int opening = 1; opening <= 2; ++opening) {
    // LoadScene takes effect at the end of the frame, so the first frame switches scenes and the
    // second runs the map's own first frame.
    g.world.LoadScene(2);
    g.Frames(2);
    EXPECT_EQ(g.telemetry().Count("Map_Scene_Opened"), static_cast<size_t>(opening));
    EXPECT_EQ(*g.telemetry().Last("Map_Scene_Opened")->level, 0);
  }
  auto* cam = g.world.FindObjectOfType<MapSceneCam>();
  ASSERT_NE(cam, nullptr);
  cam->TargetDown();  // at stop 0: nothing
  EXPECT_EQ(cam->target.get(), cam->targets[0].get());
  for (int i = 0; i < 10; ++i)
    cam->TargetUp();
  // Further steps up at the last stop are ignored and not stored up, so two steps down lead
  // straight to the third stop from the end.
  EXPECT_EQ(cam->target.get(), cam->targets[cam->maxlevel - 1].get());
  cam->TargetDown();
  cam->TargetDown();
  EXPECT_EQ(cam->target.get(), cam->targets[cam->maxlevel - 3].get());
  g.Seconds(5.0);
  const glm::vec3 d = cam->transform().position() - cam->target->transform().position();
  EXPECT_LT(glm::length(d), 1e-3f);  // glided straight to the latest stop

  cam->LoadLevel();
  // One frame is enough, as the requested load happens at its end.
  g.Frames(1);
  EXPECT_EQ(g.world.sceneIndex(), 3);  // the reached level, whatever the stop
}

}  // namespace
}  // namespace game
