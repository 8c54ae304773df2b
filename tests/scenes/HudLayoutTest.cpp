#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "game/rivals/FakePlayer.h"
#include "game/scenes/GameSetup.h"
#include "game/services/RemoteSettings.h"

namespace {

struct Placed {
  std::string name;
  eng::ScreenRect rect;
};

bool Overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
  // Touching edges are fine; a pixel of overlap is not.
  return a.min.x < b.max().x - 1 && b.min.x < a.max().x - 1 && a.min.y < b.max().y - 1 &&
         b.min.y < a.max().y - 1;
}

// The lesson hints show one at a time, so two of them may share a place.
bool LessonHint(const std::string& name) {
  return name == "TapHint" || name == "UpgradeHint" || name == "Tutorial1" || name == "Tutorial2";
}

// The first level's HUD with everything that can show at once shown (the upgrade popup slid
// in, the booster bars and hand, every hint), at each phone size: no two of its elements
// overlap (two hints aside), and the rival car beside the player's is on screen with nothing of the
// HUD on it.
TEST(HudLayoutTest, NoHudElementOverlapsAnotherAtThePhoneSizes) {
  eng::Log::SetEcho(false);
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  game::InstallGame(world, scenario, eng::Options{});
  world.GetSystem<game::RemoteSettings>()->SetValue("competition_enabled", true);
  world.LoadSceneNow(0);
  world.Frame(1.0f / 60.0f);
  world.LoadSceneNow(3);
  world.Frame(1.0f / 60.0f);

  eng::SceneObject& canvas = *world.FindPath("LevelCanvas");
  for (const char* shown :
       {"AutoTapBar", "IncomeBoostBar", "Tutorial1", "Tutorial2", "UpgradeHint"})
    world.FindPath(std::string("LevelCanvas/") + shown)->SetActive(true);
  world.FindPath("LevelCanvas/TapHand")->transform().SetLocalScale(glm::vec3(1.0f));
  world.FindPath("LevelCanvas/UpgradePopup")->GetComponent<eng::Animation>()->Play("UPGRADEVIS");
  for (int i = 0; i < 30; ++i)
    world.Frame(1.0f / 60.0f);

  eng::Input& input = *world.GetSystem<eng::Input>();
  eng::Interface& ui = *world.GetSystem<eng::Interface>();
  for (glm::vec2 screen :
       {glm::vec2(540, 960), glm::vec2(720, 1280), glm::vec2(1080, 1920), glm::vec2(1080, 2400)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                 std::to_string(static_cast<int>(screen.y)));
    input.SetScreenSize(screen);
    ui.SetScreenSize(screen);
    ui.Layout();
    std::vector<Placed> placed;
    for (eng::Transform* child : canvas.transform().children()) {
      eng::SceneObject& o = child->object();
      const std::string name = o.name();
      // The hand follows the finger and the coins fly; the rewarded buy button stands in for
      // the buy button; the players' row is only their holder.
      if (!o.activeSelf() || name == "Hand" || name == "Coins" || name == "BuyAdButton" ||
          name == "FakePlayers")
        continue;
      if (auto* r = o.GetComponent<eng::RectTransform>()) placed.push_back({name, r->screenRect()});
    }
    placed.push_back({"LevelNumText", world.FindPath("GameManager/Canvas/LevelNumText")
                                          ->GetComponent<eng::RectTransform>()
                                          ->screenRect()});
    // Each simulated player over the whole stretch it may move along.
    const float scale = screen.x / 1080.0f;
    for (game::FakePlayer* p : world.FindObjectsOfType<game::FakePlayer>()) {
      eng::ScreenRect r = p->canvasPart->GetComponent<eng::RectTransform>()->screenRect();
      r.size.x += p->maxRandomMovement * scale;
      placed.push_back({p->object().name(), r});
    }
    ASSERT_GT(placed.size(), 15u);
    const eng::Camera& camera = *eng::Camera::Main(world);
    const glm::vec3 rival = world.FindPath("Track/BotLane/BotCar")->transform().position();
    for (glm::vec3 corner :
         {glm::vec3(0.0f), glm::vec3(-0.9f, 0.0f, -1.7f), glm::vec3(0.9f, 0.0f, -1.7f),
          glm::vec3(-0.9f, 0.0f, 1.7f), glm::vec3(0.9f, 0.0f, 1.7f)}) {
      const glm::vec3 p = camera.WorldToScreenPoint(rival + glm::vec3(0.0f, 0.8f, 0.0f) + corner);
      EXPECT_TRUE(p.z > 0 && p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y)
          << "the rival car is off the screen at " << p.x << "," << p.y;
      for (const Placed& e : placed)
        EXPECT_FALSE(e.rect.Contains({p.x, p.y})) << e.name << " covers the rival car";
    }
    for (size_t i = 0; i < placed.size(); ++i) {
      const eng::ScreenRect& a = placed[i].rect;
      EXPECT_GE(a.min.x, -1.0f) << placed[i].name << " is off the screen";
      EXPECT_LE(a.max().x, screen.x + 1.0f) << placed[i].name << " is off the screen";
      for (size_t j = i + 1; j < placed.size(); ++j) {
        if (LessonHint(placed[i].name) && LessonHint(placed[j].name)) continue;
        EXPECT_FALSE(Overlap(a, placed[j].rect)) << placed[i].name << " and " << placed[j].name;
      }
    }
  }
}

}  // namespace
