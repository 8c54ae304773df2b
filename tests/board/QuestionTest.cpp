/*
 * Plays question marks from placement to the end of their offer, with the ad, analytics and
 * telemetry services running in the car's world. A test places a mark, starts the world, sets part
 * levels, then calls the car's trigger handler by hand, which stops the car and opens the offer. A
 * tap on the watch button shows a rewarded video whose events arrive over later frames, raise the
 * part if rewarded and hide the mark, which releases the car. Parts are set before arrival, and
 * Init comes before the frames in which a video loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/Question.h"
#include "game/board/QuestionUpgrader.h"
#include "game/scenes/QuestionPrefab.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/TelemetryLog.h"
#include "game/services/TelemetryRecorder.h"
#include "tests/car/CarFixture.h"

namespace game {
namespace {

using cartest::CarFixture;

// The car fixture's level with the ad and analytics services and question marks placed as the
// level scene places them. The car rests at local z 10, so a mark's z is measured from there.
struct QuestionFixture : CarFixture {
  // Borrowed: the recorder belongs to the TelemetryLog, which the world owns.
  TelemetryRecorder* telemetry = nullptr;
  AdService* ads = nullptr;
  eng::LogCapture log;  // a hook that failed would leave a line here

  // Part lists of five models give levels 0 to 4, so tests can reach the top level. The options
  // have to be set before Build(), which sizes the lists from them.
  explicit QuestionFixture(AdAvailability videos = AdAvailability::reload) {
    options.nitroModels = 5;
    options.rollerModels = 5;
    options.engineModels = 5;
    auto sink = std::make_unique<TelemetryRecorder>();
    // Taken before the move below, which leaves sink empty.
    telemetry = sink.get();
    // Inside this constructor the name log means the TelemetryLog, not the LogCapture member it
    // hides.
    auto& log = world.AddSystem(std::make_unique<TelemetryLog>(world.time(), std::move(sink)));
    world.AddSystem(std::make_unique<PublisherAnalytics>(log));
    AdConfig config;
    config.initDelay = 0.0f;
    config.rewarded = {videos, 0.0f, 1.0f, "DefaultRewardedVideo"};
    ads = &world.AddSystem(std::make_unique<AdService>(world.time(), config));
    Build();
  }

  // The default id gives the object name Question_q1, which the declining test finds by path. The
  // id is also the store key under which a reached mark is saved as collected.
  Question& Place(const std::string& part, float z, const std::string& id = "q1") {
    return PlaceQuestionMark(world, *track, {id, part, z});
  }
  static QuestionUpgrader& Offer(Question& q) {
    return *q.canvas->GetComponentInChildren<QuestionUpgrader>(true);
  }
  // The car drives into the mark, as the physics step reports it.
  void Reach(Question& q) {
    clm->OnTriggerEntry(*q.object().GetComponent<eng::Collider>());
    Frames(1);  // the offer's first-frame hook
  }
  void Watch(Question& q) {
    Offer(q).uBtton->Click();
    // 90 frames are 1.5 seconds, half a second more than the video lasts.
    Frames(90);  // the video plays its second and its events arrive
  }
  // Gives the latest record of that event, since later matches overwrite earlier ones, or null if
  // there is none, which tests use to show that an event was not sent.
  const TelemetryRecord* Custom(const std::string& event) const {
    const TelemetryRecord* found = nullptr;
    for (const TelemetryRecord& r : telemetry->records())
      if (r.event == event) found = &r;
    return found;
  }
  // A failing hook or handler logs a line naming its component.
  bool Failed() const { return log.Contains(" on '"); }
  static std::string Source(const TelemetryRecord& r) {
    return std::get<std::string>(*r.FindParam("source"));
  }
};

TEST(QuestionTest, OnlyMarksWellAheadOfTheCarStayAfterTheFirstFrame) {
  struct Case {
    float z;
    bool shown;
  } cases[] = {{-5.0f, false}, {2.0f, false}, {3.0f, false}, {3.5f, true}, {30.0f, true}};
  for (const Case& c : cases) {
    // A new world for each case, because a hidden mark changes the car's state.
    QuestionFixture f;
    Question& q = f.Place("nitro", c.z);
    f.Start();
    f.Frames(1);
    EXPECT_EQ(q.object().activeSelf(), c.shown) << c.z;
    // Hiding releases the car like any other end of an offer, even an idle one without nitro.
    EXPECT_EQ(f.cps->carMoveState, c.shown ? CarMoveState::idle : CarMoveState::goMin) << c.z;
  }
}

TEST(QuestionTest, ReachingAMarkStopsTheCarAndOpensItsOfferOnce) {
  QuestionFixture f;
  Question& q = f.Place("nitro", 20.0f, "question7");
  f.Start();
  f.clm->SetNitroLevel(1);
  // Nitro has the car driving first, so the stop below is a real change of state.
  ASSERT_EQ(f.cps->carMoveState, CarMoveState::goMin);
  EXPECT_FALSE(q.canvas->activeSelf());

  f.Reach(q);
  EXPECT_EQ(f.store.GetString("question7"), "collected");
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::stop);
  EXPECT_TRUE(q.canvas->activeInHierarchy());
  // The trigger is off, so the physics step reports the mark no more.
  EXPECT_FALSE(q.object().GetComponent<eng::Collider>()->enabled());
}

TEST(QuestionTest, TheOfferShowsThePartsLevelsOnArrival) {
  struct Case {
    const char* part;
    int level;
    bool upgradable;
  } cases[] = {{"nitro", 2, true},  {"wheel", 3, true},  {"roller", 0, true},
               {"engine", 1, true}, {"nitro", 4, false}, {"engine", 4, false}};
  for (const Case& c : cases) {
    QuestionFixture f;
    Question& q = f.Place(c.part, 20.0f);
    f.Start();
    // A std::string, because comparing the const char* itself with == would compare addresses.
    const std::string part = c.part;
    if (part == "nitro") f.clm->SetNitroLevel(c.level);
    if (part == "wheel") f.clm->SetWheelLevel(c.level);
    if (part == "roller") f.clm->SetRollerLevel(c.level);
    if (part == "engine") f.clm->SetEngineLevel(c.level);
    // The levels are set first because the offer reads them on arrival.
    f.Reach(q);
    QuestionUpgrader& offer = QuestionFixture::Offer(q);
    EXPECT_EQ(offer.whenUpgradable->activeSelf(), c.upgradable) << part << c.level;
    EXPECT_EQ(offer.whenNotUpgradable->activeSelf(), !c.upgradable) << part << c.level;
    if (c.upgradable) {
      EXPECT_EQ(offer.previousLevel->text, "lv." + std::to_string(c.level));
      EXPECT_EQ(offer.nextLevel->text, "lv." + std::to_string(c.level + 1));
    }
  }
}

TEST(QuestionTest, AWatchedVideoRaisesThePartAndEndsTheOffer) {
  QuestionFixture f;
  Question& q = f.Place("nitro", 20.0f);
  f.ads->Init("key");
  f.Start();
  f.clm->SetNitroLevel(2);
  f.Frames(2);  // the video loads
  f.Reach(q);
  QuestionUpgrader& offer = QuestionFixture::Offer(q);
  EXPECT_TRUE(offer.uBtton->interactable);
  EXPECT_FALSE(offer.loadingAdUI->activeSelf());

  offer.uBtton->Click();
  EXPECT_EQ(f.ads->calls().showRewarded, 1);
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&offer, "GetReward"), 1u);
  const TelemetryRecord* tapped = f.Custom("rw_tapped");
  ASSERT_NE(tapped, nullptr);
  EXPECT_EQ(QuestionFixture::Source(*tapped), "nitro_upgrade_popup");
  // The record's level is 1 while nitro stands at 2, so it is not the level of the part.
  EXPECT_EQ(tapped->level, 1);
  EXPECT_EQ(f.Custom("rw_successful"), nullptr);

  f.Frames(90);
  EXPECT_EQ(f.clm->nitroLevel, 3);
  EXPECT_EQ(f.store.GetInt("Carnitrolevel"), 3);
  EXPECT_EQ(f.popup->reachedLevelText->text, "lv.3");
  const TelemetryRecord* done = f.Custom("rw_successful");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(QuestionFixture::Source(*done), "nitro_upgrade_popup");
  EXPECT_FALSE(q.object().activeSelf());
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMin);
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&offer, "GetReward"), 0u);
  EXPECT_EQ(f.ads->rewardedVideoClosed.Count(&offer, "AdClosed"), 0u);

  // A later video of another offer raises nothing more.
  f.ads->rewardedVideoShown.Invoke();
  EXPECT_EQ(f.clm->nitroLevel, 3);
  EXPECT_FALSE(f.Failed());
}

TEST(QuestionTest, WithoutAVideoTheWatchButtonWaitsAndDecliningReleasesTheCar) {
  QuestionFixture f(AdAvailability::never);
  Question& q = f.Place("wheel", 20.0f);
  f.ads->Init("key");
  f.Start();
  f.clm->SetNitroLevel(1);
  f.Reach(q);
  QuestionUpgrader& offer = QuestionFixture::Offer(q);
  // A full second, twice the poll's half-second interval, so a poll has had time to run and find
  // no video.
  f.Frames(60);
  EXPECT_FALSE(offer.uBtton->interactable);
  EXPECT_TRUE(offer.loadingAdUI->activeSelf());

  // The poll notices a video within half a second.
  f.ads->SetRewardedAvailability(AdAvailability::reload, 0.0f);
  // 40 frames are about 0.67 seconds, enough for one poll.
  f.Frames(40);
  EXPECT_TRUE(offer.uBtton->interactable);
  EXPECT_FALSE(offer.loadingAdUI->activeSelf());

  eng::Button& decline =
      *f.world.FindPath("Track/Question_q1/OfferCanvas/Offer/WhenUpgradable/NoThanksButton")
           ->GetComponent<eng::Button>();
  decline.Click();
  EXPECT_FALSE(q.object().activeSelf());
  EXPECT_FALSE(q.canvas->activeInHierarchy());
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMin);
  EXPECT_EQ(f.clm->wheelLevel, 1);
  EXPECT_FALSE(f.Failed());
}

TEST(QuestionTest, AVideoClosedWithoutRewardEndsTheOffer) {
  QuestionFixture f;
  Question& q = f.Place("engine", 20.0f);
  f.ads->Init("key");
  f.Start();
  f.Frames(2);
  f.Reach(q);
  // Set before the tap, because it decides how the next video ends.
  f.ads->SetNextRewardedOutcome(RewardedResult::skipped);
  f.Watch(q);
  EXPECT_EQ(f.clm->engineLevel, 0);
  EXPECT_EQ(f.Custom("rw_successful"), nullptr);
  EXPECT_FALSE(q.object().activeSelf());
  // The reward handler went with the offer's disable hook.
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&QuestionFixture::Offer(q), "GetReward"), 0u);
}

// Starts one below the top: each tap attaches its own reward handler, yet the part goes from 3 to
// 4 and stops there. Level 5 would have no model, as the list holds indexes 0 to 4.
TEST(QuestionTest, TwoTapsBeforeTheVideoNeverRaiseAPartPastTheTop) {
  QuestionFixture f;
  Question& q = f.Place("roller", 20.0f);
  f.ads->Init("key");
  f.Start();
  f.clm->SetRollerLevel(3);
  f.Frames(2);
  f.Reach(q);
  QuestionUpgrader& offer = QuestionFixture::Offer(q);
  offer.uBtton->Click();
  offer.uBtton->Click();
  EXPECT_EQ(f.ads->rewardedVideoShown.Count(&offer, "GetReward"), 2u);
  f.Frames(90);
  EXPECT_EQ(f.clm->rollerLevel, 4);
  EXPECT_EQ(f.store.GetInt("CarrollerLevel"), 4);
  EXPECT_TRUE(f.clm->rollers[4]->activeSelf());
  EXPECT_FALSE(q.object().activeSelf());
  EXPECT_FALSE(f.Failed());
}

// With a part name the offer does not know, the tap sends no event and the reward reports no
// success, but the end of the video still hides the mark.
TEST(QuestionTest, AnUnknownPartOffersNothingButStillEndsWithTheVideo) {
  QuestionFixture f;
  Question& q = f.Place("gun", 20.0f);
  f.ads->Init("key");
  f.Start();
  f.Frames(2);
  f.Reach(q);
  QuestionUpgrader& offer = QuestionFixture::Offer(q);
  offer.uBtton->Click();
  EXPECT_EQ(f.Custom("rw_tapped"), nullptr);
  f.Frames(90);
  EXPECT_EQ(f.Custom("rw_successful"), nullptr);
  EXPECT_FALSE(q.object().activeSelf());
}

}  // namespace
}  // namespace game
