/*
 * Checks how the car's balance, lifetime earnings and income popups change through direct calls,
 * the one-second timer and taps. Each test seeds the store, starts the car and then either calls
 * the manager directly, with no time passing, or runs frames to let its clocks advance. Income at
 * nitro 1 is 12.5, and many expected values turn on where that fraction is dropped.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/car/MoneyVisual.h"
#include "game/flow/SavedState.h"
#include "tests/car/CarFixture.h"

namespace {

using cartest::CarFixture;

class MoneyTest : public ::testing::Test {
 protected:
  // A car that can drive (nitro 1), started.
  void StartDriving(float money = 0.0f) {
    // The saved values go in between Build and Start, because the car reads them as it starts.
    f.Build();
    f.store.SetInt("Carnitrolevel", 1);
    // At the default of 0 no balance is written, so the car starts as with a store that has no
    // money key.
    if (money != 0.0f) f.store.SetFloat("money", money);
    f.Start();
  }
  // Runs the income timer n times (it first fires 1 s after the first frame).
  void TimerPayments(int n) {
    // Calls the payment directly and runs no frames, so no popup ages and the real timer adds
    // nothing.
    for (int i = 0; i < n; ++i)
      f.clm->GetMoneyTimer();
  }
  int FreePopups() const { return static_cast<int>(f.clm->deactiveMoneyVisuals.size()); }

  CarFixture f;
};

TEST_F(MoneyTest, SetMoneyTruncatesBothSidesAndCountsOnlyEarnings) {
  StartDriving(100.0f);
  // Each side is truncated before the sum: 100 - 30 = 70. Truncating the sum, 69.1, would give 69.
  f.clm->SetMoney(-30.9f);
  EXPECT_FLOAT_EQ(f.Money(), 70.0f);
  EXPECT_FLOAT_EQ(f.TotalEarn(), 0.0f);
  f.clm->SetMoney(12.5f);
  EXPECT_FLOAT_EQ(f.Money(), 82.0f);
  EXPECT_FLOAT_EQ(f.TotalEarn(), 12.5f);
  EXPECT_EQ(f.clm->moneyText->text, "82");
  EXPECT_TRUE(f.moneyUI->GetComponent<eng::Animation>()->IsPlaying());

  // At multiplier 2 a multiplied payment would leave 82 - 20 = 62.
  f.clm->moneyMulitplier = 2.0f;
  f.clm->SetMoney(-10.0f);  // payments are not multiplied
  EXPECT_FLOAT_EQ(f.Money(), 72.0f);
}

TEST_F(MoneyTest, FirstFrameDropsASavedFraction) {
  StartDriving(12.7f);
  EXPECT_FLOAT_EQ(f.Money(), 12.0f);
  EXPECT_EQ(f.clm->moneyText->text, "12");
}

TEST(MoneyRestoreTest, AnImpossibleSavedBalanceIsReadAsZero) {
  for (const float saved :
       {-500.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    // A new fixture for each value, so every balance is read by a car's first start.
    CarFixture f;
    f.Build();
    f.store.SetFloat("money", saved);
    f.Start();
    EXPECT_FLOAT_EQ(f.Money(), 0.0f) << saved;
    EXPECT_EQ(f.clm->moneyText->text, "0") << saved;
  }
}

TEST_F(MoneyTest, BalanceSaturatesAtTheMoneyCapAndAtZero) {
  // Floats near 2000000000 lie 128 apart, so small differences vanish here; the text compared
  // below is the exact check.
  StartDriving(game::kMoneyMax - 10.0f);
  f.clm->SetMoney(1.0e9f);
  EXPECT_FLOAT_EQ(f.Money(), game::kMoneyMax);
  f.clm->SetMoney(1.0e18f);
  EXPECT_FLOAT_EQ(f.Money(), game::kMoneyMax);
  EXPECT_EQ(f.clm->moneyText->text, "2000000000");
  f.clm->SetMoney(-1.0e12f);
  EXPECT_FLOAT_EQ(f.Money(), 0.0f);
}

TEST_F(MoneyTest, TimerPaysIncomeWithItsFraction) {
  StartDriving();
  // The balance drops the half each time, 3 x 12 = 36, while the total keeps it, 3 x 12.5 = 37.5.
  TimerPayments(3);
  EXPECT_FLOAT_EQ(f.Money(), 36.0f);
  EXPECT_FLOAT_EQ(f.TotalEarn(), 37.5f);
}

TEST_F(MoneyTest, TimerRunsOnceASecondFromOneSecondAfterStart) {
  StartDriving();
  // At 60 frames a second, 57 frames are 0.95 s and the next 4 pass the one-second mark.
  f.Frames(57);  // just under 1 s after the first frame
  EXPECT_FLOAT_EQ(f.Money(), 0.0f);
  f.Frames(4);
  EXPECT_FLOAT_EQ(f.Money(), 12.0f);
  f.Frames(60);
  EXPECT_FLOAT_EQ(f.Money(), 24.0f);
}

TEST_F(MoneyTest, IdleCarEarnsNothing) {
  // Unlike StartDriving, this saves no nitro level, so the car has no income for the timer or the
  // tap to pay.
  f.Build();
  f.Start();
  TimerPayments(2);
  f.Tap();
  EXPECT_FLOAT_EQ(f.Money(), 0.0f);
}

TEST_F(MoneyTest, TimerAndTapAtMultiplierTwo) {
  StartDriving();
  f.clm->moneyMulitplier = 2.0f;
  // The timer multiplies before truncating, 2 x 12.5 = 25, so here no fraction is lost.
  TimerPayments(1);
  EXPECT_FLOAT_EQ(f.Money(), 25.0f);
  f.Tap();
  EXPECT_FLOAT_EQ(f.Money(), 49.0f) << "a tap passes the income truncated: 2 x 12";
  EXPECT_FLOAT_EQ(f.TotalEarn(), 25.0f + 24.0f);
}

TEST_F(MoneyTest, OnlyCountedTapsPay) {
  StartDriving();
  f.Tap(CarFixture::kBlockedPoint);
  EXPECT_FLOAT_EQ(f.Money(), 0.0f) << "the ray hit a collider in clickerArea";

  f.input->SetInterfaceQuery([](glm::vec2) { return true; });
  f.Tap();
  EXPECT_FLOAT_EQ(f.Money(), 0.0f) << "over an interface element";
  // Without this reset the auto-tap case below would pass because of the interface, not the
  // booster.
  f.input->SetInterfaceQuery([](glm::vec2) { return false; });

  f.clm->autoTap = true;
  f.Tap();
  EXPECT_FLOAT_EQ(f.Money(), 0.0f) << "the auto-tap booster pays on its own";
  f.clm->autoTap = false;

  f.input->FeedPointer(0, CarFixture::kFreePoint, true);
  f.Frames(10);  // a held finger counts once, when it touches down
  EXPECT_FLOAT_EQ(f.Money(), 12.0f);
}

TEST_F(MoneyTest, PopupShowsIncomeRoundedAndReturnsToThePool) {
  StartDriving();
  EXPECT_EQ(FreePopups(), game::CarLevelManager::kMoneyPoolSize);
  TimerPayments(1);
  EXPECT_EQ(FreePopups(), game::CarLevelManager::kMoneyPoolSize - 1);
  eng::SceneObject* shown = nullptr;
  // Free popups stay children of the same parent, merely inactive, so the active child is the one
  // just shown.
  for (auto& child : f.clm->moneyVisualparent->transform().children()) {
    if (child->object().activeSelf()) shown = &child->object();
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetComponent<eng::Text>()->text, "13 $");
  const float y0 = shown->transform().position().y;
  EXPECT_FLOAT_EQ(y0, 3.0f) << "placed at a spawn point";

  f.Frames(15, 0.02f);  // 0.3 s: it rises 2 units a second
  EXPECT_NEAR(shown->transform().position().y, y0 + 0.6f, 1e-3f);
  // 0.6 s have now passed, more than the popup's half second but less than the timer's first
  // second, so no second popup disturbs the count.
  f.Frames(15, 0.02f);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(FreePopups(), game::CarLevelManager::kMoneyPoolSize);
  EXPECT_EQ(f.clm->deactiveMoneyVisuals.back().get(), shown);
}

TEST_F(MoneyTest, PopupShownSoonAfterStartKeepsItsHalfSecond) {
  StartDriving();
  f.Frames(20);
  f.clm->CreateMoneyVisual();
  eng::SceneObject* shown = f.clm->moneyVisualparent->transform().GetChild(0)->object().activeSelf()
                                ? &f.clm->moneyVisualparent->transform().GetChild(0)->object()
                                : nullptr;
  ASSERT_NE(shown, nullptr) << "the front of the free list is the first popup made";
  // Only 0.33 s have passed since the popup was shown, so it must still be visible; counting its
  // life from creation would have hidden it.
  f.Frames(20);  // the pool's own creation is now 0.67 s ago
  EXPECT_TRUE(shown->activeSelf());
}

TEST_F(MoneyTest, EmptyPoolStillPays) {
  StartDriving();
  // The last three calls find the pool empty. No frames run, so no popup returns, and the 12 below
  // comes from the timer payment alone.
  for (int i = 0; i < game::CarLevelManager::kMoneyPoolSize + 3; ++i)
    f.clm->CreateMoneyVisual();
  EXPECT_EQ(FreePopups(), 0);
  TimerPayments(1);
  EXPECT_FLOAT_EQ(f.Money(), 12.0f);
}

}  // namespace
