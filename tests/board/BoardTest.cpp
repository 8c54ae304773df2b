/*
 * Checks the board through a BoardFixture: what a spawn costs, which upgrader lands on which dock,
 * and how dragging, merging, fitting and saving change it. Saved values and remote settings are
 * written first, since f.Load() builds the scene from them; then a test places upgraders, acts
 * through buttons, drags or direct calls, and runs frames so that the effects arrive. Results are
 * read from the scene, the store and the recorded telemetry. f.Drag() covers press, travel and
 * release in one call, so tests that look at a held upgrader feed the pointer by hand. Table cases
 * build a fresh fixture per row to keep state from leaking between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/board/BoardFixture.h"

namespace game::testing {
namespace {

using T = UpgraderType;

// An object on the board surface away from every slot: "empty space" for a drop.
eng::SceneObject& EmptySpot(BoardFixture& f) {
  eng::SceneObject& o = f.world.CreateObject("Spot");
  // The object gets a position and nothing else, so it serves as a target for the pointer without
  // being something an upgrader could merge with or fit.
  o.transform().SetPosition({0.0f, 0.0f, -3.0f});
  return o;
}

// The price is a list entry while n is inside the list and the curve after it, with the cap
// applied last to both.
TEST(BoardPrice, CurveListAndCap) {
  struct Case {
    const char* name;
    nlohmann::json settings;
    // Pairs of spawn count n and the price expected for the spawn made at that count.
    std::vector<std::pair<int, float>> prices;
  };
  // The curve is 1 + 215n + 10n(n + 1)/2: n = 1 gives 1 + 215 + 10 = 226 and n = 10 gives 1 + 2150
  // + 550 = 2701. With the cap at 500, the list's 900 becomes 500, the curve's 461 at n = 2 stays,
  // and 706 at n = 3 is cut to 500.
  const std::vector<Case> cases = {
      {"defaults",
       nlohmann::json::object(),
       {{0, 0}, {1, 226}, {2, 461}, {3, 706}, {4, 961}, {5, 1226}, {10, 2701}}},
      {"costs list, then the curve from its own n",
       {{"costs", "0,100,250"}},
       {{0, 0}, {1, 100}, {2, 250}, {3, 706}, {4, 961}, {10, 2701}}},
      {"capped, list prices too",
       {{"costs", "0,900"}, {"max_cost_value", 500.0}},
       {{0, 0}, {1, 500}, {2, 461}, {3, 500}, {10, 500}}},
  };
  for (const Case& c : cases) {
    BoardFixture f;
    // Settings go in before f.Load() so that the board already has them when it starts.
    f.remote().LoadJson(c.settings, "test");
    f.Load();
    for (const auto& [n, price] : c.prices) {
      EXPECT_EQ(f.board().SpawnPrice(n), price) << c.name << ", n = " << n;
    }
  }
}

TEST(BoardPrice, CostsPiecesThatAreNotNumbersAreSkippedAndLogged) {
  BoardFixture f;
  eng::LogCapture log;
  f.remote().LoadJson({{"costs", "0, 100,,abc,250,"}}, "test");
  f.Load();
  // The kept numbers close up, so an entry's index is its place among the valid pieces, not in the
  // text. The space before 100 does no harm.
  EXPECT_EQ(f.board().costs, (eng::List<float>{0.0f, 100.0f, 250.0f}));
  // Three pieces are logged: the gap between the two commas, "abc", and the nothing after the last
  // comma.
  EXPECT_EQ(log.Count("\"costs\""), 3u);

  // An empty text is not replaced by "0": no list, so the first upgrader costs the base 1.
  BoardFixture empty;
  empty.remote().LoadJson({{"costs", ""}}, "test");
  empty.Load();
  EXPECT_TRUE(empty.board().costs.empty());
  EXPECT_EQ(empty.board().spawnCost, 1.0f);
}

TEST(BoardButtons, FreeThenPricesThenFull) {
  BoardFixture f;
  f.Load();
  GameplayController& b = f.board();
  EXPECT_EQ(b.spawnCostText->text, "Free");
  EXPECT_TRUE(b.spawnerButton->interactable);

  b.spawnerButton->Click();
  f.Frames(1);
  // One spawn has been made, so the label shows the curve at n = 1. The balance is still zero,
  // which disables the button.
  EXPECT_EQ(b.spawnCostText->text, "226 $");
  EXPECT_FALSE(b.spawnerButton->interactable);

  // SetMoney on the car adds to the balance and refreshes the button at once, with no frame in
  // between. The buy below then leaves 300 - 226 = 74.
  f.car().SetMoney(300.0f);
  EXPECT_TRUE(b.spawnerButton->interactable);
  b.spawnerButton->Click();
  f.Frames(1);
  EXPECT_EQ(b.spawnCostText->text, "461 $");
  EXPECT_EQ(f.money(), 74.0f);
  EXPECT_EQ(Read(f.store, saved::totalSpend), 226.0f);
  EXPECT_EQ(Read(f.store, saved::spawnCostMultiplier), 35.0f);
  const TelemetryRecord* t = f.Last("transaction");
  ASSERT_NE(t, nullptr);
  // Money spent is reported as a negative amount, next to the balance that remains after the
  // purchase.
  EXPECT_EQ(t->Field("amount"), -226);
  EXPECT_EQ(t->Field("balance"), 74);
  EXPECT_EQ(t->Field("source"), "get_new_item");

  // Two docks are taken by the buys above; rewarded spawns fill the rest without touching the
  // balance.
  for (int i = 2; i < BoardFixture::kDocks; ++i)
    f.board().SpawnUpgraderReward();
  f.Frames(1);
  // Plenty of money rules out the price as the reason for the disabled button: a full board wins
  // over an affordable price.
  f.car().SetMoney(1e6f);
  EXPECT_EQ(b.spawnCostText->text, "FULL");
  EXPECT_FALSE(b.spawnerButton->interactable);

  // A spawn with no free slot places nothing and does not count.
  const int n = f.spawnNumber();
  b.SpawnUpgraderReward();
  EXPECT_EQ(f.spawnNumber(), n);
  EXPECT_EQ(f.upgraders().size(), static_cast<size_t>(BoardFixture::kDocks));
}

TEST(BoardButtons, RewardedButtonReplacesTheDisabledOneOnlyWithAVideo) {
  BoardFixture f;
  // With one spawn already counted the price is 226 against an empty balance. At count zero the
  // upgrader would be free and the plain button would stay usable.
  Write(f.store, saved::spawnNumber, 1);
  Write(f.store, saved::nitroLevel, "Car", 1);  // no free starter nitro is due
  f.Load();
  GameplayController& b = f.board();
  EXPECT_TRUE(b.spawnerButton->object().activeSelf());
  EXPECT_FALSE(b.spawnerButtonWithAdd->object().activeSelf());
  EXPECT_FALSE(b.spawnerButton->interactable);

  f.ads().SetRewardedAvailability(AdAvailability::reload, 0.0f);
  f.ads().Init("key");
  f.Frames(3);
  ASSERT_TRUE(f.ads().IsRewardedVideoAvailable());
  // The buttons are swapped by this check, so it has to run again once a video has become
  // available.
  b.CheckSpawnable();
  EXPECT_FALSE(b.spawnerButton->object().activeSelf());
  EXPECT_TRUE(b.spawnerButtonWithAdd->object().activeSelf());
  EXPECT_EQ(b.notenouhgccost->text, "226 $");

  // The rewarded buy places one upgrader when the video pays, and only once.
  b.spawnerButtonWithAdd->Click();
  EXPECT_EQ(f.telemetry->records().back().event, "rw_tapped");
  // The upgrader is paid out when the video closes as finished, not on the tap, which only reports
  // rw_tapped.
  f.ads().CloseCurrentAd(RewardedResult::finished);
  f.Frames(2);
  EXPECT_EQ(f.upgraders().size(), 1u);
  EXPECT_EQ(f.spawnNumber(), 2);
  // The video stands in for the price: the spawn count rises from 1 to 2 and no money is taken.
  EXPECT_EQ(f.money(), 0.0f);
  // The handler is looked up by its owner and name. One left subscribed would place another
  // upgrader at the next finished video.
  EXPECT_EQ(f.ads().rewardedVideoShown.Count(&b, "SpawnUpgraderReward"), 0u);
}

TEST(BoardSpawn, FirstUpgraderIsANitroOnFirstDockThenRandomEmptyDocks) {
  BoardFixture f;
  f.Load();
  f.board().SpawnUpgrader();
  f.Frames(1);
  Upgrader* first = f.on(2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->upgraderType, T::nitro);
  EXPECT_EQ(first->typeString, "nitro");
  EXPECT_EQ(first->level, 1);
  EXPECT_FALSE(f.dock(2).isEmpty);
  EXPECT_EQ(f.spawnNumber(), 1);
  EXPECT_NEAR(first->transform().localEulerAngles().x, 25.0f, 1e-3f);

  f.board().SpawnUpgraderReward();
  f.Frames(1);
  EXPECT_EQ(f.upgraders().size(), 2u);
  // The second spawn has to pick another dock; the first upgrader keeps its own.
  EXPECT_EQ(f.on(2), first);
}

TEST(BoardSpawn, LastFreeSlotGetsATwinOfTheLowestUpgrader) {
  // Both ways to spawn run on the same board, with only dock 4 free, because they differ in which
  // upgraders they may copy.
  for (const bool rewarded : {false, true}) {
    BoardFixture f;
    Write(f.store, saved::spawnNumber, 4);
    f.Load();
    f.Put(0, T::wheel, 3);
    f.Put(1, T::nitro, 2);
    f.Put(2, T::digger, 1);
    f.Put(3, T::engine, 2);
    if (rewarded) {
      f.board().SpawnUpgraderReward();
    } else {
      f.board().SpawnUpgrader();
    }
    f.Frames(1);
    Upgrader* twin = f.on(4);
    ASSERT_NE(twin, nullptr);
    // The rewarded spawn never copies a digger or chain; ties go to the one found last.
    EXPECT_EQ(twin->upgraderType, rewarded ? T::engine : T::digger) << rewarded;
    // The twin takes the level as well as the kind. A plain spawn copies the digger at level 1; a
    // rewarded one passes it over and finds nitro and engine tied at 2, below the wheel at 3.
    EXPECT_EQ(twin->level, rewarded ? 2 : 1) << rewarded;
  }
}

TEST(BoardSpawn, OnlySpawnDiggerMakesRandomPlacementsDiggers) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 3);
  Write(f.store, saved::nitroLevel, "Car", 1);  // no free starter nitro is due
  // This saved value turns the level-2 rule on, so the level 1 expected below shows that forced
  // diggers bypass it.
  Write(f.store, saved::upgraderSpawnLevel, 2);
  f.Load();
  f.board().onlySpawnDigger = true;
  f.board().SpawnUpgraderReward();
  f.board().SpawnUpgraderReward();
  f.Frames(1);
  ASSERT_EQ(f.upgraders().size(), 2u);
  for (Upgrader* u : f.upgraders()) {
    EXPECT_EQ(u->upgraderType, T::digger);
    EXPECT_EQ(u->level, 1);  // the level-2 rule is for randomly chosen kinds only
  }
}

TEST(BoardSpawn, RandomKindsAvoidFullPartsAndTakeTheLevel2Rule) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 3);
  Write(f.store, saved::upgraderSpawnLevel, 2);
  // Nitro, engine and roller are at their top level on the car, which leaves the wheel as the one
  // kind a random pick can give.
  Write(f.store, saved::nitroLevel, "Car", 4);
  Write(f.store, saved::engineLevel, "Car", 4);
  Write(f.store, saved::rollerLevel, "Car", 4);
  f.Load();
  // The last of these spawns fills the last free dock and so copies the lowest upgrader. With
  // level-2 wheels everywhere the copy meets the same expectations as the random picks.
  for (int i = 0; i < BoardFixture::kDocks; ++i)
    f.board().SpawnUpgraderReward();
  f.Frames(1);
  for (Upgrader* u : f.upgraders()) {
    EXPECT_EQ(u->upgraderType, T::wheel);
    EXPECT_EQ(u->typeString, "wheel");
    EXPECT_EQ(u->level, 2);
  }
}

TEST(BoardDocks, RestoreSavedUpgraders) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  Write(f.store, saved::dockLevel, "dock1", 3);
  Write(f.store, saved::dockType, "dock1type", "engine");
  Write(f.store, saved::dockLevel, "dock3", 2);
  Write(f.store, saved::dockType, "dock3type", "");
  f.Load();
  Upgrader* engine = f.on(1);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->upgraderType, T::engine);
  EXPECT_EQ(engine->level, 3);
  EXPECT_EQ(engine->levelText->text, "3");
  // The models are indexed by level, so level 3 shows entry 3.
  EXPECT_TRUE(engine->engines[3]->activeSelf());
  EXPECT_FALSE(f.dock(1).isEmpty);

  Upgrader* chosen = f.on(3);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->level, 2);
  // The kind is picked at load, so the test only bounds it: a real kind, no further along the enum
  // than roller.
  EXPECT_NE(chosen->upgraderType, T::none);
  EXPECT_LE(static_cast<int>(chosen->upgraderType), static_cast<int>(T::roller));

  EXPECT_TRUE(f.dock(0).isEmpty);
  EXPECT_EQ(f.upgraders().size(), 2u);
}

TEST(BoardMerge, MatchingUpgradersMergeBelowTheirMaximum) {
  struct Case {
    T type;
    int level;
    bool merges;
    // Level text of the partner after the drop, whether or not a merge took place.
    const char* label;
  };
  // A wheel tops out at 4 and a digger at 2, so 3 + 3 and 1 + 1 reach MAX, two level-4 wheels
  // refuse to merge, and two level-2 nitros become a plain 3.
  const Case cases[] = {
      {T::wheel, 3, true, "MAX"},
      {T::wheel, 4, false, "MAX"},
      {T::digger, 1, true, "MAX"},
      {T::nitro, 2, true, "3"},
  };
  for (const Case& c : cases) {
    BoardFixture f;
    Write(f.store, saved::spawnNumber, 5);
    f.Load();
    Upgrader& dragged = f.Put(0, c.type, c.level);
    Upgrader& partner = f.Put(1, c.type, c.level);
    f.Drag(dragged.object(), partner.object());
    f.Frames(60);
    const std::string name = std::string(UpgraderTypeName(c.type)) + " " + std::to_string(c.level);
    EXPECT_EQ(partner.level, c.merges ? c.level + 1 : c.level) << name;
    EXPECT_EQ(partner.levelText->text, c.label) << name;
    EXPECT_EQ(dragged.object().activeSelf(), !c.merges) << name;
    // A merge frees the dock the dragged upgrader came from; a refusal keeps it taken for the
    // return.
    EXPECT_EQ(f.dock(0).isEmpty, c.merges) << name;
    EXPECT_EQ(f.board().draggingObj, nullptr) << name;
    if (c.merges) {
      EXPECT_EQ(f.UpgradeEvents(), (std::vector<std::string>{std::string(UpgraderTypeName(c.type)) +
                                                             "=" + std::to_string(c.level + 1)}))
          << name;
    } else {
      // Position zero relative to its parent means the upgrader is exactly back on its dock.
      EXPECT_EQ(dragged.transform().localPosition(), glm::vec3(0.0f)) << name;
      EXPECT_EQ(dragged.moveState, MoveState::idle) << name;
      EXPECT_TRUE(f.UpgradeEvents().empty()) << name;
    }
    if (std::string(c.label) == "MAX") {
      EXPECT_EQ(partner.levelText->color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)) << name;
      // The badge image sits on the parent of the level text and is switched off at the top level,
      // also for an upgrader placed there without a merge.
      const eng::Image* badge = partner.levelText->object().parent()->GetComponent<eng::Image>();
      EXPECT_FALSE(badge->enabled()) << name;
      EXPECT_EQ(badge->sprite, "") << name;
    }
  }
}

TEST(BoardEquip, HigherUpgraderFitsTheCarOtherwiseFliesBack) {
  struct Case {
    T type;
    int level;
    int carLevel;  // the car's level of that part before the drop
    bool fits;
    const char* event;
  };
  // The drop must be strictly higher than the part on the car: engine 3 fits over 1, but flies
  // back from 3 and from 4.
  const Case cases[] = {
      {T::engine, 3, 1, true, "car_engine_level=3"},
      {T::engine, 3, 3, false, ""},
      {T::engine, 3, 4, false, ""},
      {T::roller, 2, 0, true, "car_helper_level=2"},
      {T::digger, 1, 0, true, "car_digger_level=1"},
  };
  for (const Case& c : cases) {
    BoardFixture f;
    Write(f.store, saved::spawnNumber, 5);
    // Written before the load because the car takes its part levels from the store. Rows for other
    // kinds start from engine level 0.
    Write(f.store, saved::engineLevel, "Car", c.type == T::engine ? c.carLevel : 0);
    f.Load();
    Upgrader& u = f.Put(1, c.type, c.level);
    f.Drag(u.object(), f.carObject());
    // Enough frames for a refused upgrader to finish its flight, as the position on the dock is
    // checked exactly.
    f.Frames(90);
    const std::string name =
        std::string(UpgraderTypeName(c.type)) + " onto " + std::to_string(c.carLevel);
    CarLevelManager& car = f.car();
    const int part = c.type == T::engine   ? car.engineLevel
                     : c.type == T::roller ? car.rollerLevel
                                           : car.diggerLevel;
    EXPECT_EQ(part, c.fits ? c.level : c.carLevel) << name;
    EXPECT_EQ(u.object().activeSelf(), !c.fits) << name;
    EXPECT_EQ(f.dock(1).isEmpty, c.fits) << name;
    if (c.fits) {
      EXPECT_EQ(f.UpgradeEvents(), std::vector<std::string>{c.event}) << name;
    } else {
      EXPECT_TRUE(f.UpgradeEvents().empty()) << name;
      EXPECT_EQ(u.transform().parent(), &f.dockObject(1).transform()) << name;
      EXPECT_EQ(u.transform().localPosition(), glm::vec3(0.0f)) << name;
    }
  }
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Drag(f.Put(1, T::engine, 3).object(), f.carObject());
  // The fitted level must be in the store right after the drag, without a call to save.
  EXPECT_EQ(Read(f.store, saved::engineLevel, "Car"), 3);
}

TEST(BoardDrag, DraggedUpgraderClaimsTheLastEmptySlotItTouched) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  Upgrader& u = f.Put(1, T::wheel, 1);
  eng::SceneObject& spot = EmptySpot(f);
  // Over empty slot 2, then on into empty space.
  f.Drag(u.object(), f.dockObject(2), 8);
  f.Frames(5);  // a grab before the flight has ended would be dropped when it ends
  EXPECT_EQ(u.targetDock, &f.dockObject(2));
  // The pointer is fed step by step from here so that dock 2 can be checked while the upgrader is
  // still held over empty space.
  eng::Input& input = *f.world.GetSystem<eng::Input>();
  const eng::Camera& cam = *eng::Camera::Main(f.world);
  input.FeedPointer(0, glm::vec2(cam.WorldToScreenPoint(f.dockObject(2).transform().position())),
                    true);
  f.Frames(1);
  for (int i = 1; i <= 8; ++i) {
    // Eight small steps carry the pointer from dock 2 (i = 4 is halfway) to the spot, one frame
    // each, so the upgrader follows a path instead of jumping.
    const glm::vec3 p = glm::mix(f.dockObject(2).transform().position(),
                                 spot.transform().position(), static_cast<float>(i) / 8.0f);
    input.FeedPointer(0, glm::vec2(cam.WorldToScreenPoint(p)), true);
    f.Frames(1);
  }
  f.Frames(3);
  EXPECT_FALSE(f.dock(2).isEmpty);  // left behind, yet kept for the flight back
  input.FeedPointer(0, glm::vec2(cam.WorldToScreenPoint(spot.transform().position())), false);
  f.Frames(90);
  // The claim moved for good: dock 1 is free, and the flight ends on dock 2 although the drop was
  // elsewhere.
  EXPECT_TRUE(f.dock(1).isEmpty);
  EXPECT_FALSE(f.dock(2).isEmpty);
  EXPECT_EQ(u.transform().parent(), &f.dockObject(2).transform());
  EXPECT_EQ(u.transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(u.moveState, MoveState::idle);
}

TEST(BoardDrag, GrabbedDuringTheFlightItStaysWhereLetGo) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Put(0, T::wheel, 1).getPosSpeed = 1.0f;  // slow, so the flight is still on
  Upgrader& u = *f.on(0);
  eng::SceneObject& spot = EmptySpot(f);
  f.Drag(u.object(), spot);
  ASSERT_TRUE(u.flyingBack());
  ASSERT_EQ(u.moveState, MoveState::goingPos);

  eng::Input& input = *f.world.GetSystem<eng::Input>();
  const eng::Camera& cam = *eng::Camera::Main(f.world);
  // Press and release use the upgrader's present position, so the grab hits it in mid-flight and
  // letting go does not move it.
  const glm::vec2 at = glm::vec2(cam.WorldToScreenPoint(u.transform().position()));
  input.FeedPointer(0, at, true);
  f.Frames(1);
  EXPECT_EQ(u.moveState, MoveState::dragging);
  input.FeedPointer(0, at, false);
  f.Frames(1);
  const glm::vec3 letGo = u.transform().position();
  f.Frames(120);
  EXPECT_FALSE(u.flyingBack());
  // moveState still says goingPos with no flight running, so flyingBack() is what tells whether
  // the upgrader is on its way.
  EXPECT_EQ(u.moveState, MoveState::goingPos);
  EXPECT_EQ(u.transform().position(), letGo);

  // Dragged once more, it flies home again.
  f.Drag(u.object(), spot);
  EXPECT_TRUE(u.flyingBack());
}

TEST(BoardDrag, OnlyOneUpgraderIsHeldAtATime) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  Upgrader& a = f.Put(0, T::wheel, 1);
  Upgrader& b = f.Put(1, T::wheel, 1);
  // Set by hand, as if the first upgrader were held; the press on the second must then change
  // neither its state nor the board's.
  f.board().draggingObj = &a.object();
  b.OnPointerPress();
  EXPECT_EQ(b.moveState, MoveState::idle);
  EXPECT_EQ(f.board().draggingObj, &a.object());
}

TEST(BoardIncome, PriceLabelUsabilityAndPurchase) {
  BoardFixture f;
  f.Load();
  IncomeButton& income = f.income();
  eng::Button& button = *income.object().GetComponent<eng::Button>();
  EXPECT_EQ(income.costText->text, "30 $");
  f.car().SetMoney(30.0f);
  EXPECT_FALSE(button.interactable);  // 12.5 x 2.4 is a little over 30 in floats
  // This adds 1 to the 30 already there. The purchase takes 30 of the 31, which is why exactly 1
  // is left below.
  f.car().SetMoney(1.0f);
  EXPECT_TRUE(button.interactable);

  button.Click();
  EXPECT_EQ(Read(f.store, saved::income), 42.5f);
  EXPECT_FLOAT_EQ(Read(f.store, saved::incomeMultipler2), 28.5f);
  EXPECT_FLOAT_EQ(Read(f.store, saved::incomeMultipler), 11.9f);
  // The next price is the new income times its new multiplier: 42.5 x 11.9 = 505.75, shown rounded
  // as 506.
  EXPECT_EQ(income.costText->text, "506 $");
  EXPECT_EQ(f.money(), 1.0f);
  EXPECT_FLOAT_EQ(Read(f.store, saved::totalSpend), income.cost > 0 ? 30.0f : 0.0f);
  const TelemetryRecord* t = f.Last("transaction");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Field("source"), "upgrade_income");
  EXPECT_EQ(t->Field("amount"), -30);
  ASSERT_EQ(f.UpgradeEvents().size(), 1u);
  // The upgrade event carries the income after the purchase, not the price paid.
  EXPECT_EQ(f.Last("custom_event", "upgrade")->params->front().second,
            EventParameters::Value(42.5));

  // Short of money, a press only re-checks.
  button.Click();
  EXPECT_EQ(Read(f.store, saved::income), 42.5f);
}

TEST(BoardSave, WholeBoardInOneTransactionAndRestoredInTheNextScene) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Put(0, T::engine, 3);
  f.Put(3, T::nitro, 2);
  Write(f.store, saved::dockLevel, "dock1", 4);  // a stale save for a slot now empty
  f.board().SaveDocks();
  EXPECT_EQ(Read(f.store, saved::dockLevel, "dock0"), 3);
  EXPECT_EQ(Read(f.store, saved::dockType, "dock0type"), "engine");
  // An empty dock is saved as level 0, which clears the stale 4; otherwise a reload would bring
  // back an upgrader that is gone.
  EXPECT_EQ(Read(f.store, saved::dockLevel, "dock1"), 0);
  EXPECT_EQ(Read(f.store, saved::dockLevel, "dock3"), 2);

  // An upgrader that belongs to no dock of the board writes over no dock's key.
  const auto before = f.store.Entries();
  // The upgrader is put on dock 4 but its target is then pointed elsewhere. Saving goes by the
  // target, so the store must stay the same entry for entry.
  Upgrader& stray = f.Put(4, T::wheel, 2);
  stray.targetDock = &f.world.CreateObject("NotADock");
  f.board().SaveDocks();
  const auto after = f.store.Entries();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].key, before[i].key);
    EXPECT_EQ(after[i].value, before[i].value) << after[i].key;
  }

  f.world.Destroy(stray.object());
  // The destroyed upgrader needs a frame to leave the board before it is saved and reloaded, or
  // the final count of two could be off.
  f.Frames(1);
  f.board().SaveDocks();
  f.Load(1);
  ASSERT_NE(f.on(0), nullptr);
  EXPECT_EQ(f.on(0)->upgraderType, T::engine);
  EXPECT_EQ(f.on(0)->level, 3);
  ASSERT_NE(f.on(3), nullptr);
  EXPECT_EQ(f.on(3)->upgraderType, T::nitro);
  EXPECT_EQ(f.on(3)->level, 2);
  EXPECT_EQ(f.upgraders().size(), 2u);
}

TEST(BoardRestart, ErasesEverything) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 7);
  f.Load();
  f.board().Restart();
  EXPECT_TRUE(f.store.Entries().empty());
  // The spawn count is reset along with the store, so the next upgrader is free again. At the
  // saved count of 7 it would cost 1 + 1505 + 280 = 1786.
  EXPECT_EQ(f.board().SpawnPrice(f.spawnNumber()), 0.0f);
}

}  // namespace
}  // namespace game::testing
