#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "tests/render/GameRun.h"

namespace {

using gamerun::Picture;

// The first scene's panels over the level HUD, drawn offscreen by the real executable at the
// phone sizes the layout is made for. Points are in the HUD's reference pixels: 1080 wide,
// as tall as the screen's shape makes it (the canvas keeps the 1080 x 1920 layout inside).
struct Screen {
  int width, height;
  float refHeight() const { return 1080.0f * static_cast<float>(height) / width; }
  glm::ivec2 Pixel(glm::vec2 ref) const {
    const float s = static_cast<float>(width) / 1080.0f;
    return {static_cast<int>(ref.x * s), static_cast<int>(ref.y * s)};
  }
};
const Screen kScreens[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1080, 2400}};

// A corner of each HUD button, clear of its label, and the button's colour.
struct HudSpot {
  const char* what;
  std::function<glm::vec2(float refHeight)> at;
  glm::ivec3 color;
};
const glm::ivec3 kGo{51, 178, 76}, kSpend{230, 153, 51}, kVideo{51, 115, 230}, kSlate{77, 87, 107};
// The income button, which a fresh player cannot afford yet, greyed as a button that cannot be
// pressed.
const glm::ivec3 kSpendOff{126, 113, 95};
const HudSpot kHud[] = {
    {"Buy", [](float) { return glm::vec2(100, 70); }, kGo},
    {"Income +", [](float) { return glm::vec2(600, 70); }, kSpendOff},
    {"Map", [](float h) { return glm::vec2(900, h - 60); }, kSpend},
    {"gear", [](float h) { return glm::vec2(740, h - 60); }, kSlate},
    {"Auto tap", [](float h) { return glm::vec2(30, h * 1175 / 1920 - 65); }, kVideo},
    {"Income", [](float h) { return glm::vec2(1050, h * 1175 / 1920 - 65); }, kGo},
};

// A panel and a spot where it shows its own colour, so a missing panel fails too.
struct PanelCase {
  const char* name;
  std::function<std::string(const Screen&)> script;
  std::function<glm::vec2(float refHeight)> probe;  // none: the plain HUD
  glm::ivec3 probeColor;
};

std::string Taps(const Screen& s, int n) {
  // Where the automatic player taps the track, clear of every panel's buttons.
  std::string out;
  for (int i = 0; i < n; ++i)
    out += "tap " + std::to_string(s.width / 2) + " " + std::to_string(s.height * 78 / 100) + "\n";
  return out;
}

const PanelCase kPanels[] = {
    {"hud", [](const Screen&) { return "seconds 2\n"; }, nullptr, {}},
    {"splash",
     [](const Screen&) { return "frames 2\n"; },
     [](float h) { return glm::vec2(540, h / 2 + 300); },
     {250, 194, 51}},
    {"level2offer",
     [](const Screen&) { return "seconds 2\ngame-manager OfferLevelMultiplier\nframes 2\n"; },
     [](float h) { return glm::vec2(260, h / 2); }, kVideo},
    {"question",
     [](const Screen& s) {
       // Level 3's nitro question mark stands before its wall; a fast car with nitro to gain.
       return "set-store int reachedLevel 5\ngame-manager LoadReachedLevel\n"
              "frames 3\ncall-car SetNitroLevel 1\ncall-car SetWheelLevel 4\n"
              "call-car SetEngineLevel 4\nseconds 1.6\n" +
              Taps(s, 30);
     },
     [](float h) { return glm::vec2(310, h / 2 + 140); }, kVideo},
    {"success", [](const Screen&) { return "seconds 2\nfinish-level\nseconds 3.2\n"; },
     [](float h) { return glm::vec2(310, h / 2 - 260); }, kGo},
    {"settings",
     [](const Screen&) { return "seconds 2\nclick LevelCanvas/SettingsButton\nframes 2\n"; },
     [](float h) { return glm::vec2(240, h / 2 - 420); }, kGo},
};

class PanelsRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per run, so two builds testing at once never share screenshots.
    dir = gamerun::fs::temp_directory_path() /
          ("tapdrive-panels-render-" + std::to_string(::getpid()));
    gamerun::fs::remove_all(dir);
  }
  void TearDown() override {
    if (!HasFailure()) gamerun::fs::remove_all(dir);
  }
  gamerun::fs::path dir;
};

TEST_F(PanelsRenderTest, NoHudElementIsDrawnOverAPanelAtAnyPhoneSize) {
  struct Shot {
    const PanelCase* panel;
    const Screen* screen;
    gamerun::fs::path png;
    std::future<gamerun::Result> run;
  };
  std::vector<Shot> shots;
  for (const PanelCase& p : kPanels) {
    for (const Screen& s : kScreens) {
      const std::string tag =
          std::string(p.name) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height);
      shots.push_back({&p, &s, dir / (tag + ".png"), {}});
    }
  }
  // A few at a time: the machine draws in software and is shared.
  constexpr size_t kAtOnce = 4;
  for (size_t first = 0; first < shots.size(); first += kAtOnce) {
    for (size_t i = first; i < std::min(first + kAtOnce, shots.size()); ++i) {
      Shot& shot = shots[i];
      const std::string tag = shot.png.stem().string();
      const std::string script =
          gamerun::Write(dir / (tag + ".txt"), shot.panel->script(*shot.screen));
      const std::string args = "--dt 0.1 --frames 1 --width " + std::to_string(shot.screen->width) +
                               " --height " + std::to_string(shot.screen->height) + " --data-dir " +
                               (dir / tag).string() + " --script " + script + " --screenshot " +
                               shot.png.string();
      shot.run = std::async(std::launch::async, [args] { return gamerun::Run(args, true); });
    }
    for (size_t i = first; i < std::min(first + kAtOnce, shots.size()); ++i)
      shots[i].run.wait();
  }

  for (Shot& shot : shots) {
    const gamerun::Result r = shot.run.get();
    if (r.code == gamerun::kNoWindow) GTEST_SKIP() << "no OpenGL context here: " << r.output;
    SCOPED_TRACE(shot.png.stem().string());
    ASSERT_EQ(r.code, 0) << r.output;
    Picture pic;
    ASSERT_TRUE(pic.Load(shot.png));
    ASSERT_EQ(pic.width, shot.screen->width);
    const float h = shot.screen->refHeight();
    const PanelCase& p = *shot.panel;
    if (p.probe) {
      const glm::ivec2 at = shot.screen->Pixel(p.probe(h));
      EXPECT_TRUE(gamerun::Near(pic.At(at.x, at.y), p.probeColor, 25))
          << "the panel does not show at " << at.x << "," << at.y;
    }
    for (const HudSpot& spot : kHud) {
      const glm::ivec2 at = shot.screen->Pixel(spot.at(h));
      const bool hudColour = gamerun::Near(pic.At(at.x, at.y), spot.color, 30);
      // On the plain HUD every spot shows its button: the spots are where the buttons are.
      EXPECT_EQ(hudColour, !p.probe) << spot.what << " at " << at.x << "," << at.y;
    }
  }
}

}  // namespace
