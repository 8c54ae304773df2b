#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/WorldLabels.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameplayController.h"
#include "game/car/CarLevelManager.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/Scenes.h"

namespace {

constexpr float kMinPixels = 24.0f;
constexpr int kMapScene = 2;

bool UnderCanvas(const eng::SceneObject& o) {
  for (const eng::SceneObject* p = &o; p; p = p->parent()) {
    if (p->GetComponent<eng::Canvas>()) return true;
  }
  return false;
}

std::string PathOf(const eng::SceneObject& o) {
  std::string path = o.name();
  for (const eng::SceneObject* p = o.parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// Every text of the game, measured as the renderer draws it: the size best fit picks for its
// string and rectangle, times the screen pixels one of its reference pixels covers.
class TextSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    const std::string path = eng::FontAtlas::FindFontFile();
    if (path.empty() || !font.Load(path)) GTEST_SKIP() << "no DejaVu font installed";
    game::InstallGame(world, scenario, eng::Options{});
    world.LoadSceneNow(0);
    Frames(3);
  }
  ~TextSizeTest() override { world.Shutdown(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Frame(1.0f / 60.0f);
  }

  // Shows every interface text, and the branch it hangs in: each panel, popup and hint open at
  // once. Texts over the 3D scene stay as the game placed them, since their depth sets their size.
  void OpenEverything() {
    for (eng::Text* t : Texts()) {
      if (!UnderCanvas(t->object())) continue;
      for (eng::SceneObject* o = &t->object(); o; o = o->parent()) {
        if (!o->activeSelf()) o->SetActive(true);
      }
    }
  }

  std::vector<eng::Text*> Texts() {
    std::vector<eng::Text*> out;
    for (eng::Component* c : world.ComponentsOfType<eng::Text>()) {
      auto* t = eng::ComponentCast<eng::Text>(c);
      if (t && !t->object().isTemplate() && !t->object().destroyQueued()) out.push_back(t);
    }
    return out;
  }

  float Drawn(eng::Text& t, glm::vec2 box, float pixelsPerReference) {
    const float size = static_cast<float>(t.fontSize);
    const float fitted = t.bestFit && t.minFontSize < t.fontSize
                             ? font.Fit(t.text, size, static_cast<float>(t.minFontSize), box).size
                             : size;
    return fitted * pixelsPerReference;
  }

  // Screen pixels of one reference pixel of a label over the 3D scene.
  float WorldLabelScale(const eng::Text& t, glm::vec2 screen) {
    if (t.object().GetComponent<eng::RectTransform>())
      return std::sqrt(screen.x / 1080.0f * screen.y / 1920.0f);
    const eng::Camera& camera = *eng::Camera::Main(world);
    const glm::vec3 at = t.transform().position();
    constexpr float kProbe = 100.0f;
    const glm::vec3 up =
        camera.transform().up() * (kProbe / eng::WorldLabels::kReferencePixelsPerUnit);
    const glm::vec3 a = camera.WorldToScreenPoint(at), b = camera.WorldToScreenPoint(at + up);
    return glm::length(glm::vec2(b - a)) / kProbe;
  }

  // Checks every shown text at each screen 1080 pixels wide; returns how many were measured.
  int CheckAll(const std::string& where) {
    int measured = 0;
    for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(1080, 2400)}) {
      world.GetSystem<eng::Input>()->SetScreenSize(screen);
      eng::Interface& ui = *world.GetSystem<eng::Interface>();
      ui.SetScreenSize(screen);
      ui.Layout();
      for (eng::Text* t : Texts()) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        float pixels = 0.0f;
        if (UnderCanvas(t->object())) {
          const auto* rect = t->object().GetComponent<eng::RectTransform>();
          if (!rect) continue;
          const auto c = rect->ScreenCorners();
          const glm::vec2 box = rect->size();
          pixels = Drawn(*t, box, glm::length(c[1] - c[0]) / std::max(box.y, 1e-3f));
        } else {
          const auto* rect = t->object().GetComponent<eng::RectTransform>();
          const glm::vec2 box =
              rect ? rect->size()
                   : glm::vec2(eng::WorldLabels::kDefaultTextWidth, 1.5f * t->fontSize);
          pixels = Drawn(*t, box, WorldLabelScale(*t, screen));
        }
        ++measured;
        EXPECT_GE(pixels, kMinPixels)
            << where << " at " << screen.x << "x" << screen.y << ": " << PathOf(t->object())
            << " \"" << t->text << "\" is " << pixels << " px tall";
      }
    }
    return measured;
  }

  eng::FontAtlas font;
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
};

TEST_F(TextSizeTest, EveryTextOfALevelItsPanelsAndPopupsIsReadableAt1080Wide) {
  world.LoadSceneNow(game::kFirstLevelScene);
  Frames(3);
  // Upgraders with their level badges, and money popups over the car.
  auto& board = *world.FindObjectOfType<game::GameplayController>();
  for (int i = 0; i < 3; ++i)
    board.SpawnUpgraderReward();
  auto& car = *world.FindObjectOfType<game::CarLevelManager>();
  car.SetNitroLevel(1);
  Frames(2);
  car.CreateMoneyVisual();
  Frames(1);
  OpenEverything();
  EXPECT_GT(CheckAll("level 1"), 60);
}

TEST_F(TextSizeTest, EveryTextOfTheMapIsReadableAt1080Wide) {
  world.LoadSceneNow(kMapScene);
  Frames(3);
  OpenEverything();
  EXPECT_GT(CheckAll("map"), 20);
}

}  // namespace
