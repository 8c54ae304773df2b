/*
 * Checks what the game manager pays out when a rewarded video has been shown. The fixture sets the
 * remote value, loads the level, wires the manager's panels while its object is inactive and then
 * activates it. One test fires the shown event by hand, the other lets a simulated video play to
 * its end; both then check that the handler has unsubscribed itself.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/services/Haptics.h"
#include "tests/board/BoardFixture.h"

namespace game {
namespace {

// The board fixture's level with the persistent game manager beside it.
struct RewardFixture : testing::BoardFixture {
  GameManager* gm = nullptr;

  // The multiplier is set before Load and before the manager exists, so whatever reads it during
  // set-up finds the test's value.
  explicit RewardFixture(float endLevelMultiplier) {
    world.AddSystem(std::make_unique<Haptics>());
    remote().SetValue("endlevel_multiplier", endLevelMultiplier);
    Load();
    eng::SceneObject& root = world.CreateObject("GameManager");
    auto panel = [&](const char* name) { return &world.CreateObject(name, &root); };
    auto text = [&](const char* name) { return &panel(name)->AddComponent<eng::Text>(); };
    // Fields are in place before the creation hook, as the scene editor would leave them.
    root.SetActive(false);
    auto& m = root.AddComponent<GameManager>();
    m.successMenu = panel("Success");
    m.failMenu = panel("Fail");
    m.upgradermultiplierOffer = panel("Offer");
    m.levelNumText = text("Level");
    m.endLevelMoneyMultpilierText = text("Multiplier");
    m.multiplierButton = panel("MultiplierButton");
    m.nextButton = panel("Next");
    m.splashScreen = panel("Splash");
    root.SetActive(true);
    gm = &m;
    Frames(1);
  }
  // Counts over the fixture's whole life, so an expected 1 also rules out an earlier report.
  size_t Reports(const std::string& event) const {
    size_t n = 0;
    for (const auto& r : telemetry->records())
      n += r.event == event ? 1 : 0;
    return n;
  }
};

// With a balance of 100, multipliers 3, 0 and 1.5 give 300, 0 and 150, so a multiplier of 0 really
// empties the balance. Asking for the reward pays nothing yet. The event is fired twice because a
// handler left subscribed would turn 300 into 900.
TEST(RewardTest, EndLevelRewardMultipliesTheBalance) {
  struct Case {
    float multiplier;
    float expected;
  } cases[] = {{3.0f, 300.0f}, {0.0f, 0.0f}, {1.5f, 150.0f}};
  for (const Case& c : cases) {
    RewardFixture f(c.multiplier);
    f.SetMoney(100.0f);
    f.gm->EndLevlMultiplierAddToShown();  // no video loads here: the handler waits subscribed
    EXPECT_FLOAT_EQ(f.money(), 100.0f);
    f.ads().rewardedVideoShown.Invoke();  // the next rewarded video shown for any reason
    EXPECT_FLOAT_EQ(f.money(), c.expected) << c.multiplier;
    EXPECT_EQ(f.Reports("rw_successful"), 1u);
    // The count covers the zero case, where a second payout would leave the balance at 0 and go
    // unseen.
    EXPECT_EQ(f.ads().rewardedVideoShown.Count(f.gm, "EndLevelMultiplierSuccess"), 0u);
    f.ads().rewardedVideoShown.Invoke();
    EXPECT_FLOAT_EQ(f.money(), c.expected);  // it removed itself
  }
}

TEST(RewardTest, LevelTwoRewardRaisesEveryLevelOneUpgrader) {
  RewardFixture f(0.0f);
  f.SetMoney(100000.0f);
  for (int i = 0; i < 3; ++i) {
    f.board().SpawnUpgrader();
    f.Frames(2);
  }
  // Stops here on a wrong count, since the level checks loop over this list and would pass on an
  // empty one.
  ASSERT_EQ(f.upgraders().size(), 3u);
  for (Upgrader* u : f.upgraders())
    ASSERT_EQ(u->level, 1);

  f.ads().SetRewardedAvailability(AdAvailability::reload, 0.0f);
  f.ads().Init("test-key");
  // Gives the service frames to start and load a video; the assertion below confirms that it did.
  f.Frames(120);
  ASSERT_TRUE(f.ads().IsRewardedVideoAvailable());
  // Taken just before the offer, so the difference of 3 counts one upgrade for each upgrader and
  // leaves out earlier events.
  const size_t upgradesBefore = f.UpgradeEvents().size();
  f.gm->OfferLevelMultiplier();
  f.gm->AddRewardedShownForUpgraderMultiplier();
  f.Frames(60 * 6);  // the video plays to the end

  for (Upgrader* u : f.upgraders())
    EXPECT_EQ(u->level, 2);
  EXPECT_EQ(f.UpgradeEvents().size() - upgradesBefore, 3u);
  EXPECT_EQ(Read(f.store, saved::upgraderSpawnLevel), 2);
  EXPECT_FALSE(f.gm->upgradermultiplierOffer->activeSelf());
  EXPECT_EQ(f.ads().rewardedVideoShown.Count(f.gm, "UpgraderMultiplierSuccess"), 0u);
}

}  // namespace
}  // namespace game
