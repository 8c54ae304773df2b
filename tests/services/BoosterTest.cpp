/*
 * Plays two rewarded-video boosts, automatic taps and multiplied income, against a car level,
 * together with the countdown bar they use. A press reports, shows a video and subscribes for its
 * reward; the reward starts the boost, which changes flags or a factor in the level's objects,
 * shows the bar and normally undoes this when the time is up. Tests either take that whole path or
 * call OnSuccess directly to start at the reward. Waits are whole frames of a quarter second, so
 * money sums and bar widths can be checked against worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AdService.h"
#include "game/services/AutoTapButton.h"
#include "game/services/MoneyMultiplierRewarButton.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/Sliderui.h"
#include "game/services/TelemetryLog.h"
#include "game/services/TelemetryRecorder.h"
#include "tests/car/CarFixture.h"

namespace game {
namespace {

using cartest::CarFixture;

// The car fixture's level with the ad and analytics services and one booster button with its
// countdown bar. Frames of a quarter second keep every wait exact.
struct BoosterFixture : CarFixture {
  static constexpr float kStep = 0.25f;
  TelemetryRecorder* telemetry = nullptr;
  AdService* ads = nullptr;
  eng::Button* button = nullptr;
  eng::SceneObject* bar = nullptr;
  Sliderui* sliderui = nullptr;
  eng::Text* durationText = nullptr;

  BoosterFixture() {
    auto sink = std::make_unique<TelemetryRecorder>();
    // The pointer is taken before the move; the recorder then lives as long as the log that owns
    // it.
    telemetry = sink.get();
    auto& log = world.AddSystem(std::make_unique<TelemetryLog>(world.time(), std::move(sink)));
    world.AddSystem(std::make_unique<PublisherAnalytics>(log));
    AdConfig config;
    config.initDelay = 0.0f;
    // No video exists at first, so a new button starts out not interactable; a video, once
    // allowed, lasts one second.
    config.rewarded = {AdAvailability::never, 0.0f, 1.0f, "DefaultRewardedVideo"};
    ads = &world.AddSystem(std::make_unique<AdService>(world.time(), config));
    Build();
    ads->Init("key");
  }

  // The button object stays hidden while its fields are set, as the scene editor leaves them.
  eng::SceneObject& ButtonObject(const std::string& name) {
    eng::SceneObject& o = world.CreateObject(name);
    o.SetActive(false);
    button = &o.AddComponent<eng::Button>();
    durationText = &world.CreateObject(name + "Duration").AddComponent<eng::Text>();
    bar = &world.CreateObject(name + "Bar");
    bar->AddComponent<eng::RectTransform>().sizeDelta = {200.0f, 20.0f};
    eng::SceneObject& fill = world.CreateObject("Fill", bar);
    fill.AddComponent<eng::RectTransform>().sizeDelta = {50.0f, 5.0f};
    sliderui = &bar->AddComponent<Sliderui>();
    sliderui->slider = &fill;
    sliderui->duration = 100.0f;  // the scene's own length of the first countdown
    return o;
  }
  AutoTapButton& AutoTap(float rate, float duration) {
    // The remote values must be in place before the object is shown at the end, which is when the
    // button takes them up.
    remote->SetValue("auto_tap_rate", rate);
    remote->SetValue("auto_tap_duration", duration);
    eng::SceneObject& o = ButtonObject("AutoTap");
    auto& b = o.AddComponent<AutoTapButton>();
    b.durationtext = durationText;
    b.slider = bar;
    eng::SceneObject& hand = world.CreateObject("TapHand");
    auto& anim = hand.AddComponent<eng::Animation>();
    anim.playAutomatically = false;
    anim.AddClip(Clip("Tap"));
    b.tapHand = &anim;
    o.SetActive(true);
    return b;
  }
  MoneyMultiplierRewarButton& IncomeBoost(float factor, float duration) {
    remote->SetValue("income_multiplier", factor);
    remote->SetValue("income_multiplier_duration", duration);
    eng::SceneObject& o = ButtonObject("IncomeBoost");
    auto& b = o.AddComponent<MoneyMultiplierRewarButton>();
    b.durationtext = durationText;
    b.incomeMultplierText = &world.CreateObject("Factor").AddComponent<eng::Text>();
    b.slider = bar;
    o.SetActive(true);
    return b;
  }

  // Turns seconds into whole frames, so 1.5 s is 6 frames; a length that isn't a multiple of 0.25
  // s would be rounded.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep)), kStep); }
  // Lets videos load without delay and runs two frames so that the buttons hear of it before the
  // test goes on.
  void VideosAvailable() {
    ads->SetRewardedAvailability(AdAvailability::reload, 0.0f);
    Frames(2, kStep);
  }
  float FillWidth() const { return sliderui->slider->GetComponent<eng::RectTransform>()->width(); }
  // Counts the events of one name whose source parameter matches. Records without a source are
  // skipped, and one whose source isn't text would make std::get throw.
  size_t Reports(const std::string& event, const std::string& source) const {
    size_t n = 0;
    for (const TelemetryRecord& r : telemetry->records()) {
      if (r.event != event) continue;
      const auto* p = r.FindParam("source");
      n += p && std::get<std::string>(*p) == source ? 1 : 0;
    }
    return n;
  }
};

// The rate is taps per second and the stored value its inverse: 2 gives 0.5 s, 4 gives 0.25 s, and
// 0 gives an infinite wait. The label drops needless decimals, so 10.0 reads 10 and 7.5 stays.
TEST(AutoTapButtonTest, CreationReadsTheRemoteRateAsAnInterval) {
  struct Case {
    float rate;
    float duration;
    float interval;
    const char* label;
  } cases[] = {{2.0f, 10.0f, 0.5f, "(10sc)"},
               {4.0f, 7.5f, 0.25f, "(7.5sc)"},
               {0.0f, 0.0f, INFINITY, "(0sc)"}};
  for (const Case& c : cases) {
    BoosterFixture f;
    f.Start();
    AutoTapButton& b = f.AutoTap(c.rate, c.duration);
    EXPECT_FLOAT_EQ(b.rate, c.interval) << c.rate;
    EXPECT_FLOAT_EQ(b.duration, c.duration);
    EXPECT_EQ(f.durationText->text, c.label);
    EXPECT_FLOAT_EQ(b.checkTime, 2.0f);
    EXPECT_FALSE(f.bar->activeSelf());
    EXPECT_FALSE(f.button->interactable);
    EXPECT_EQ(b.clm.get(), f.clm);
    EXPECT_EQ(b.cps.get(), f.cps);
  }
}

TEST(AutoTapButtonTest, ThePressReportsAndWaitsForTheVideosReward) {
  BoosterFixture f;
  f.Start();
  AutoTapButton& b = f.AutoTap(2.0f, 10.0f);
  f.VideosAvailable();
  b.AddEventToSuccessReward();
  EXPECT_EQ(f.Reports("rw_tapped", "auto_tap"), 1u);
  EXPECT_EQ(f.ads->calls().showRewarded, 1);
  // The subscription exists only between the press and the reward; left in place, a later video's
  // reward would start this boost too.
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&b, "OnSuccess"), 1u);
  EXPECT_FALSE(b.tapping);

  f.Seconds(1.5f);  // the video ends and pays
  EXPECT_TRUE(b.tapping);
  EXPECT_EQ(f.Reports("rw_successful", "auto_tap"), 1u);
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&b, "OnSuccess"), 0u);
}

TEST(AutoTapButtonTest, ABoostTapsAtTheRateAndOnceMoreAfterItsEnd) {
  BoosterFixture f;
  f.Start();
  AutoTapButton& b = f.AutoTap(2.0f, 10.0f);
  f.VideosAvailable();
  b.OnSuccess();
  EXPECT_TRUE(f.cps->autoClickEnabled);
  EXPECT_TRUE(f.clm->autoTap);
  EXPECT_TRUE(f.bar->activeSelf());
  EXPECT_FLOAT_EQ(f.sliderui->duration, 10.0f);
  // The enable hook ran before the length was set: this countdown starts from the scene's.
  EXPECT_FLOAT_EQ(f.sliderui->currentDuration, 100.0f);
  EXPECT_FLOAT_EQ(f.FillWidth(), 200.0f);
  EXPECT_FALSE(f.button->interactable);

  // An idle car without nitro earns only from the automatic taps: 12 for each 12.5 of income.
  f.Seconds(5.0f);
  EXPECT_FLOAT_EQ(f.Money(), 10 * 12.0f);
  b.OnRewardReady("DefaultRewardedVideo");
  f.Seconds(2.0f);  // a poll with a video ready
  EXPECT_FALSE(f.button->interactable);

  f.Seconds(5.0f);  // 20 taps while tapping, one after the stop
  EXPECT_FALSE(b.tapping);
  EXPECT_FALSE(f.cps->autoClickEnabled);
  EXPECT_FALSE(f.clm->autoTap);
  // The boost's 10 s hold 20 taps and one more follows the stop, so 21 taps of 12 make 252.
  EXPECT_FLOAT_EQ(f.Money(), 21 * 12.0f);
  EXPECT_FALSE(f.bar->activeSelf());
  EXPECT_TRUE(f.button->interactable);
  f.Seconds(3.0f);
  EXPECT_FLOAT_EQ(f.Money(), 21 * 12.0f);
}

// Only a car in goMin changes, to goMax; the other states stay as they were. One tap a second and
// a run of one second give each case a single tap.
TEST(AutoTapButtonTest, AnAutomaticTapSendsARollingBackCarForward) {
  struct Case {
    CarMoveState before;
    CarMoveState after;
  } cases[] = {{CarMoveState::goMin, CarMoveState::goMax},
               {CarMoveState::idle, CarMoveState::idle},
               {CarMoveState::stop, CarMoveState::stop},
               {CarMoveState::goMax, CarMoveState::goMax}};
  for (const Case& c : cases) {
    BoosterFixture f;
    f.Start();
    AutoTapButton& b = f.AutoTap(1.0f, 10.0f);
    b.OnSuccess();
    f.cps->SetEnabled(false);  // the drive would change the state on its own
    f.cps->carMoveState = c.before;
    f.Seconds(1.0f);
    EXPECT_EQ(f.cps->carMoveState, c.after) << static_cast<int>(c.before);
    EXPECT_TRUE(b.tapHand->IsPlaying());
  }
}

// A rate of 0 gives an infinite interval, so no tap falls due. The tapping flag still clears after
// 3 s, but the bar is left showing.
TEST(AutoTapButtonTest, WithoutARateTheBoostNeverTapsAndItsBarStays) {
  BoosterFixture f;
  f.Start();
  AutoTapButton& b = f.AutoTap(0.0f, 3.0f);
  f.VideosAvailable();
  b.OnSuccess();
  f.Seconds(4.0f);
  EXPECT_FALSE(b.tapping);
  EXPECT_FLOAT_EQ(f.Money(), 0.0f);
  EXPECT_TRUE(f.bar->activeSelf());
  EXPECT_TRUE(f.button->interactable);  // through the poll
}

TEST(AutoTapButtonTest, AutomaticTapsPayTheBoostedIncome) {
  BoosterFixture f;
  f.Start();
  AutoTapButton& b = f.AutoTap(1.0f, 10.0f);
  b.OnSuccess();
  f.clm->moneyMulitplier = 3.0f;
  // Each tap earns 12.5 x 3 = 37.5, paid as 37, so two taps make 74.
  f.Seconds(2.0f);
  EXPECT_FLOAT_EQ(f.Money(), 2 * 37.0f);
}

TEST(MoneyMultiplierRewarButtonTest, CreationShowsTheFactorAndTheDuration) {
  struct Case {
    float factor;
    float duration;
    const char* factorLabel;
    const char* durationLabel;
  } cases[] = {{3.0f, 30.0f, "3X", "(30sc)"},
               {1.5f, 12.5f, "1.5X", "(12.5sc)"},
               {0.0f, 0.0f, "0X", "(0sc)"}};
  for (const Case& c : cases) {
    BoosterFixture f;
    f.Start();
    MoneyMultiplierRewarButton& b = f.IncomeBoost(c.factor, c.duration);
    EXPECT_EQ(b.incomeMultplierText->text, c.factorLabel);
    EXPECT_EQ(f.durationText->text, c.durationLabel);
    EXPECT_FALSE(f.bar->activeSelf());
    EXPECT_FALSE(f.button->interactable);
    EXPECT_EQ(b.clm.get(), f.clm);
  }
}

TEST(MoneyMultiplierRewarButtonTest, ABoostMultipliesGainsButNotSpending) {
  BoosterFixture f;
  f.Start();
  MoneyMultiplierRewarButton& b = f.IncomeBoost(3.0f, 10.0f);
  f.VideosAvailable();
  EXPECT_TRUE(f.button->interactable);  // the loaded event
  b.AddEventToSuccessReward();
  EXPECT_EQ(f.Reports("rw_tapped", "income_multiplier"), 1u);
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&b, "OnSuccess"), 1u);
  f.Seconds(1.5f);
  EXPECT_EQ(f.Reports("rw_successful", "income_multiplier"), 1u);
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&b, "OnSuccess"), 0u);
  EXPECT_TRUE(b.multiplied);
  EXPECT_TRUE(f.bar->activeSelf());
  EXPECT_FLOAT_EQ(f.sliderui->duration, 10.0f);
  EXPECT_FALSE(f.button->interactable);

  // SetMoney() takes a change, not a balance: 12.5 x 3 = 37.5 is cut to 37, while the -10 below is
  // taken off unmultiplied.
  f.clm->SetMoney(12.5f);
  EXPECT_FLOAT_EQ(f.Money(), 37.0f);
  f.clm->SetMoney(-10.0f);
  EXPECT_FLOAT_EQ(f.Money(), 27.0f);
  f.Seconds(2.0f);
  EXPECT_FALSE(f.button->interactable);  // the poll leaves a running boost alone

  // After this, 0.5 + 2 + 8 = 10.5 s of boost have passed, just over its 10 s.
  f.Seconds(8.0f);  // the reward came one second after the press
  EXPECT_FALSE(b.multiplied);
  EXPECT_FLOAT_EQ(f.clm->moneyMulitplier, 1.0f);
  EXPECT_FALSE(f.bar->activeSelf());
  f.clm->SetMoney(12.5f);
  EXPECT_FLOAT_EQ(f.Money(), 39.0f);
  f.Seconds(2.0f);
  EXPECT_TRUE(f.button->interactable);
}

TEST(MoneyMultiplierRewarButtonTest, WithoutRemoteValuesTheBoostEndsAtOnce) {
  BoosterFixture f;
  f.Start();
  MoneyMultiplierRewarButton& b = f.IncomeBoost(0.0f, 0.0f);
  b.OnSuccess();
  // The factor of 0 is applied as it stands, and a duration of 0 lasts only until the next frame.
  EXPECT_FLOAT_EQ(f.clm->moneyMulitplier, 0.0f);
  f.Frames(1, BoosterFixture::kStep);
  EXPECT_FLOAT_EQ(f.clm->moneyMulitplier, 1.0f);
  EXPECT_FALSE(b.multiplied);
}

// The first reward's stop, due at 10 s, isn't moved by the second reward at 4 s, which would
// otherwise run to 14 s. The bar was already showing, so its enable hook doesn't run again and it
// reads 100 - 4 = 96.
TEST(MoneyMultiplierRewarButtonTest, AStaleSecondRewardKeepsTheBarAndTheFirstStopEndsIt) {
  BoosterFixture f;
  f.Start();
  MoneyMultiplierRewarButton& b = f.IncomeBoost(2.0f, 10.0f);
  b.OnSuccess();
  f.Seconds(4.0f);
  b.OnSuccess();
  EXPECT_FLOAT_EQ(f.sliderui->currentDuration, 96.0f);  // still counting, not restarted
  f.Seconds(6.0f);
  EXPECT_FLOAT_EQ(f.clm->moneyMulitplier, 1.0f);
  EXPECT_FALSE(f.bar->activeSelf());
}

TEST(SliderUiTest, TheFillShrinksWithTheTimeLeftAndStopsAtEmpty) {
  BoosterFixture f;
  f.Start();
  f.ButtonObject("Bar");
  // The bar is hidden and shown again because the countdown takes its length from duration when
  // the bar is enabled.
  f.bar->SetActive(false);
  f.sliderui->duration = 2.0f;
  f.bar->SetActive(true);
  EXPECT_FLOAT_EQ(f.FillWidth(), 200.0f);
  EXPECT_FLOAT_EQ(f.sliderui->firstXScale, 200.0f);
  EXPECT_FLOAT_EQ(f.sliderui->slider->GetComponent<eng::RectTransform>()->height(), 20.0f);
  f.Seconds(0.5f);
  EXPECT_FLOAT_EQ(f.FillWidth(), 150.0f);
  // The total of 2.5 s passes the 2 s length, and the width must stop at 0 rather than turn
  // negative.
  f.Seconds(2.0f);
  EXPECT_FLOAT_EQ(f.FillWidth(), 0.0f);
  f.sliderui->duration = 0.0f;
  f.Seconds(0.25f);
  EXPECT_FLOAT_EQ(f.FillWidth(), 0.0f);
}

}  // namespace
}  // namespace game
