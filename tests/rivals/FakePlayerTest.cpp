/*
 * Checks simulated players that show a generated name, a flag and an online light, and wander
 * along their local z in a repeating shuffle. FakeRow builds one such player inside a hidden row
 * and shows the row last, when all its references are set. Tests then run a frame to let the
 * player start, and either call Shuffle themselves for a known outcome or let time pass. Frames
 * last 1/60 s unless a test passes a longer step.
 */
#include <regex>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/rivals/FakePlayer.h"
#include "game/rivals/FakePlayerss.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/RivalPrefab.h"
#include "game/services/RemoteSettings.h"

namespace {

using game::FakePlayer;

constexpr float kDt = 1.0f / 60.0f;

// A row with one simulated player: its light, two flags, the visible part and the loading mark.
struct FakeRow {
  eng::MemoryStore store;
  // Declared after the store it is built on, so it is also destroyed before it.
  eng::World world{store};
  game::RemoteSettings* remote = nullptr;
  eng::SceneObject* row = nullptr;
  FakePlayer* player = nullptr;

  FakeRow() {
    eng::Log::SetEcho(false);
    remote = &world.AddSystem(std::make_unique<game::RemoteSettings>());
  }
  ~FakeRow() { world.Shutdown(); }

  void Build(bool competition) {
    // Set before the row is shown, because a row without the setting is expected to switch itself
    // off.
    if (competition) remote->SetValue("competition_enabled", true);
    row = &world.CreateObject("Row");
    row->SetActive(false);  // filled while hidden, as a scene is
    row->AddComponent<game::FakePlayerss>();
    eng::SceneObject& marker = world.CreateObject("Player", row);
    player = &marker.AddComponent<FakePlayer>();
    eng::SceneObject& part = world.CreateObject("CanvasPart", &marker);
    player->canvasPart = &part;
    player->nameString = &world.CreateObject("Name", &part).AddComponent<eng::Text>();
    player->onlineOflineImage = &world.CreateObject("Light", &part).AddComponent<eng::Image>();
    player->onlineColor = {0, 1, 0, 1};
    player->offlineColor = {0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < 2; ++i) {
      eng::SceneObject& f = world.CreateObject("Flag" + std::to_string(i), &part);
      // Hidden at first, so that ShownFlags counts only what the player has turned on.
      f.SetActive(false);
      auto& img = f.AddComponent<eng::Image>();
      // Unlike both the white of an online flag and its dimmed form, so a flag that was never
      // tinted can be recognised.
      img.color = {0.2f, 0.3f, 0.4f, 0.7f};
      player->flags.emplace_back(&img);
    }
    // A child of the marker rather than of the visible part, so it can show while that part is
    // hidden.
    player->loading = &world.CreateObject("Loading", &marker);
    player->loading->SetActive(false);
    player->speed = 2.0f;
    // Equal bounds take chance out of the distance: a move from z = 0 ends at z = 4.
    player->minRandomMovement = 4.0f;
    player->maxRandomMovement = 4.0f;
    row->SetActive(true);
  }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      world.Frame(dt);
  }
  // Asks for each flag's own switch, so a hidden parent does not lower the count.
  int ShownFlags() const {
    int n = 0;
    for (auto& f : player->flags)
      n += f->object().activeSelf() ? 1 : 0;
    return n;
  }
};

TEST(FakePlayerTest, RowRunsOnlyWhenCompetitionIsEnabled) {
  for (bool enabled : {false, true}) {
    FakeRow r;
    r.Build(enabled);
    r.Frames(3);
    EXPECT_EQ(r.row->activeSelf(), enabled);
    // An empty name shows that the player in a disabled row never started.
    EXPECT_EQ(r.player->nameOfPlayer.empty(), !enabled);
    EXPECT_EQ(r.player->shuffling(), enabled);
  }
}

TEST(FakePlayerTest, StartsOnlineWithAGeneratedNameAndOneFlag) {
  const std::regex name("PL-[1-9][0-9]{7}");
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    FakeRow r;
    // Seeded before the player starts, so that each pass has its own sequence of random draws.
    r.world.sceneryRandom().Seed(seed);
    r.Build(true);
    // Has to come before the first frame, when firstPos is taken from z.
    r.player->transform().SetLocalPosition({1.0f, 2.0f, -3.0f});
    r.Frames(1);
    EXPECT_TRUE(std::regex_match(r.player->nameOfPlayer, name)) << r.player->nameOfPlayer;
    EXPECT_EQ(r.player->nameString->text, r.player->nameOfPlayer);
    EXPECT_TRUE(r.player->online);
    EXPECT_FLOAT_EQ(r.player->firstPos, -3.0f);
    EXPECT_EQ(r.player->onlineOflineImage->color, r.player->onlineColor);
    EXPECT_EQ(r.ShownFlags(), 1);
    EXPECT_TRUE(r.player->flag->object().activeSelf());
  }
  // kNameEnd - 1 stands for the highest number drawn, which puts kNameEnd itself at 99999999.
  EXPECT_EQ(FakePlayer::MakeName(FakePlayer::kNameEnd - 1), "PL-99999998");
}

TEST(FakePlayerTest, TargetLandsOnFirstPosOrDFromIt) {
  struct Case {
    float firstPos, current, d, target;
  };
  // The cases fit one rule: when current + d reaches firstPos the target is firstPos + d,
  // otherwise it is firstPos. So -4 + 4 = 0 reaches 0 and gives 4, while -5 + 4 = -1 falls short
  // and gives 0. A negative d works alike: 3 - 2 = 1 gives -2, but 1 - 2 = -1 gives 0.
  for (const Case c : {Case{0, -4, 4, 4}, Case{0, 0, 4, 4}, Case{0, 10, 4, 4}, Case{0, -5, 4, 0},
                       Case{0, 3, -2, -2}, Case{0, 1, -2, 0}, Case{5, 0, 2, 5}}) {
    EXPECT_FLOAT_EQ(FakePlayer::TargetZ(c.firstPos, c.current, c.d), c.target)
        << c.firstPos << " " << c.current << " " << c.d;
  }
}

TEST(FakePlayerTest, OnlineShuffleMovesToTheTargetAndStops) {
  FakeRow r;
  r.Build(true);
  r.player->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
  r.Frames(1);
  // Called directly instead of waiting for the routine; with 0, 0 the player stays online and sets
  // off.
  r.player->Shuffle(0, 0);
  EXPECT_TRUE(r.player->moving());
  EXPECT_FALSE(r.player->loading->activeSelf());
  // Full white has replaced the colour given in Build, so the online tint was applied.
  EXPECT_EQ(r.player->flag->color, glm::vec4(1.0f));
  r.Frames(30);  // speed 2: one unit in half a second
  EXPECT_NEAR(r.player->transform().localPosition().z, 1.0f, 0.05f);
  // 130 frames at speed 2 would cover 4.33 units, more than the 4 needed, so the move must be
  // over.
  r.Frames(100);
  // Arrived by the engine's vector equality, which allows 1e-5.
  EXPECT_LT(glm::length(r.player->transform().localPosition() - glm::vec3(1.0f, 2.0f, 4.0f)),
            1e-5f);
  EXPECT_FALSE(r.player->moving());
}

TEST(FakePlayerTest, OfflinePlayerStopsAndIsReplacedTwoSecondsLaterStillOffline) {
  FakeRow r;
  r.Build(true);
  r.Frames(1);
  // Sets the player moving, so that going offline has a movement to stop.
  r.player->Shuffle(0, 0);
  r.Frames(10);
  const float z = r.player->transform().localPosition().z;
  const std::string oldName = r.player->nameOfPlayer;

  // With 1, 1 the same call takes the player offline and starts its replacement.
  r.player->Shuffle(1, 1);
  EXPECT_FALSE(r.player->online);
  EXPECT_FALSE(r.player->moving());
  EXPECT_TRUE(r.player->loading->activeSelf());
  EXPECT_EQ(r.player->flag->color, glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
  EXPECT_EQ(r.player->onlineOflineImage->color, r.player->offlineColor);
  EXPECT_FALSE(r.player->canvasPart->activeSelf());
  r.Frames(10);
  EXPECT_FLOAT_EQ(r.player->transform().localPosition().z, z) << "an offline player stays still";

  r.Frames(110);  // past the 2 s of the replacement
  EXPECT_TRUE(r.player->canvasPart->activeSelf());
  EXPECT_NE(r.player->nameOfPlayer, oldName);
  EXPECT_EQ(r.player->nameString->text, r.player->nameOfPlayer);
  EXPECT_EQ(r.ShownFlags(), 1);
  EXPECT_FALSE(r.player->online);
  for (auto& f : r.player->flags) {
    // The shown flag is either the dimmed one or one whose colour nobody touched.
    if (f != r.player->flag) continue;
    EXPECT_TRUE(f->color == glm::vec4(1.0f, 1.0f, 1.0f, 0.4f) ||
                f->color == glm::vec4(0.2f, 0.3f, 0.4f, 0.7f));
  }
}

TEST(FakePlayerTest, ShuffleKeepsRunningAndStopsWhenHidden) {
  FakeRow r;
  r.Build(true);
  r.Frames(1);
  // Long enough for dozens of shuffles: the routine repeats, the player wanders from firstPos.
  bool moved = false;
  for (int i = 0; i < 600; ++i) {
    r.Frames(1, 0.5f);
    // Looked at after each frame, because the player may be back at z = 0 when the loop ends.
    moved = moved || r.player->transform().localPosition().z != 0.0f;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(r.player->shuffling());
  r.row->SetActive(false);
  const glm::vec3 at = r.player->transform().localPosition();
  // 20 s hidden. The count of 0 below shows that the routine has ended, not merely that the player
  // happened to stand still.
  r.Frames(40, 0.5f);
  EXPECT_EQ(r.player->transform().localPosition(), at);
  EXPECT_EQ(r.world.RunningRoutines(*r.player), 0u);
}

TEST(FakePlayerTest, PrefabBuildsThreePlayersOnTheCanvas) {
  // Build is not called: only the world and the settings serve here, and the row comes from the
  // prefab.
  FakeRow r;
  r.remote->SetValue("competition_enabled", true);
  eng::SceneObject& canvas = game::prefab::Canvas(r.world, "Canvas");
  game::FakePlayersPrefab fp = game::BuildFakePlayers(r.world, canvas);
  r.Frames(1);
  // Moving along its local z moves a marker across the screen, still facing it.
  auto& part = *fp.players[0]->canvasPart->GetComponent<eng::RectTransform>();
  const eng::ScreenRect before = part.screenRect();
  fp.players[0]->transform().SetLocalPosition({0.0f, 0.0f, 100.0f});
  const eng::ScreenRect after = part.screenRect();
  EXPECT_NEAR(after.center().x - before.center().x, 100.0f, 0.5f);
  EXPECT_NEAR(after.center().y, before.center().y, 0.5f);
  // A marker turned away from the screen would come out narrower than 340.
  EXPECT_NEAR(after.size.x, 340.0f, 0.5f);
  // The canvas rectangle is centred on the canvas object.
  const float left =
      canvas.transform().position().x - 0.5f * canvas.GetComponent<eng::Canvas>()->size().x;
  EXPECT_GT(before.min.x, left) << "inside the canvas";
  for (FakePlayer* p : fp.players) {
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->nameOfPlayer.empty());
    EXPECT_TRUE(p->online);
  }
  EXPECT_TRUE(fp.row->isActive());
}

}  // namespace
