#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/reliability/Child.h"
#include "tests/reliability/StoreFile.h"
#include "tests/reliability/TempDir.h"
#include "tests/reliability/X11Display.h"

// The real window on a real X server (Xvfb) through SDL's X11 driver, played as a person plays
// it: no script, so only what the window does to it happens.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reliability::Child;
using reliability::TempDir;

bool OnPath(const std::string& program) {
  std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string d; std::getline(path, d, ':');) {
    if (access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string Text(const fs::path& file) {
  std::ifstream f(file);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Polls until `done` holds or `timeout` passes.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::vector<std::string> Game(const fs::path& data, std::vector<std::string> extra) {
  std::vector<std::string> argv = {TAPDRIVE_BINARY, "--remote-config", "none", "--data-dir",
                                   data.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return argv;
}

TEST(X11WindowTest, ResizedUnfocusedAndClosedTheWindowedGamePausesAndSavesTheBoard) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed; scripts/setup installs it";
  TempDir dir;
  reliability::X11Display x;
  ASSERT_TRUE(x.Start(dir / "xvfb.txt")) << Text(dir / "xvfb.txt");

  // An engine of level 2 on the sixth slot, stored as an earlier session would leave it.
  const fs::path data = dir / "data";
  const fs::path seed = dir / "seed.txt";
  std::ofstream(seed) << "set-store int dock5 2\nset-store string dock5type engine\nquit\n";
  Child seeding(Game(data, {"--headless", "--script", seed.string()}), dir / "seeding.txt");
  ASSERT_EQ(seeding.Wait(60s), 0) << Text(dir / "seeding.txt");

  // The ad service's start-up line comes after 2 s of game time, when the splash (1.5 s) has
  // gone: a pause before that would keep it over the pause panel.
  const fs::path ads = dir / "ads.json";
  std::ofstream(ads) << R"({"init_delay": 2})";
  const fs::path shot = dir / "shot.png";
  Child game(Game(data, {"--width", "360", "--height", "640", "--screenshot", shot.string(),
                         "--ad-config", ads.string()}),
             dir / "game.txt", dir.path, {{"DISPLAY", x.name()}, {"SDL_VIDEODRIVER", "x11"}});
  const fs::path log = data / "tapdrive.log";
  const bool playing = WaitFor(
      [&] {
        return Text(log).find("Kv_Advertisements_Initilized") != std::string::npos ||
               !game.running();
      },
      120s);
  if (game.Wait(0ms) == 4)
    GTEST_SKIP() << "no OpenGL 3.3 on this X server: " << Text(dir / "game.txt");
  ASSERT_TRUE(playing && game.running()) << Text(dir / "game.txt");
  Window w = 0;
  ASSERT_TRUE(WaitFor([&] { return (w = x.WindowOf(game.pid())) != 0; }, 10s));

  // Each step waits for the game's event pump to answer a ping, so the game has seen it,
  // whatever the speed of its software-drawn frames. SDL reports a focus change only at a pump
  // 200 ms after it, and forgets a loss that comes back before.
  const auto pumped = [&] { return x.Ping(w, 30s); };
  ASSERT_TRUE(pumped());
  x.Resize(w, 450, 800);
  ASSERT_TRUE(pumped());
  x.Focus(w);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(pumped());
  x.Focus(x.Other());
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(pumped());
  x.Focus(w);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(pumped() && pumped());
  ASSERT_TRUE(game.running()) << Text(dir / "game.txt");
  x.Close(w);
  ASSERT_EQ(game.Wait(30s), 0) << Text(dir / "game.txt");
  EXPECT_NE(Text(log).find("tapdrive quit"), std::string::npos);

  // The last frame was drawn at the new size, with the pause card (its colour 0.10, 0.12, 0.20)
  // over the level.
  int width = 0, height = 0, n = 0;
  unsigned char* px = stbi_load(shot.string().c_str(), &width, &height, &n, 3);
  ASSERT_NE(px, nullptr) << Text(dir / "game.txt");
  EXPECT_EQ(width, 450);
  EXPECT_EQ(height, 800);
  const size_t centre = (static_cast<size_t>(height / 2) * width + width / 2) * 3;
  EXPECT_NEAR(px[centre], 26, 8);
  EXPECT_NEAR(px[centre + 1], 31, 8);
  EXPECT_NEAR(px[centre + 2], 51, 8);
  stbi_image_free(px);

  // Closing the window saved the whole board: the engine kept, every other slot written empty.
  const reliability::StoreFile store = reliability::ReadStoreFile(data / "save.db");
  ASSERT_EQ(store.integrity, "ok") << store.error;
  for (int slot = 0; slot < 10; ++slot) {
    const std::string key = "dock" + std::to_string(slot);
    ASSERT_TRUE(store.keys.count(key) && store.keys.count(key + "type")) << key;
    EXPECT_EQ(store.keys.at(key)["value"], slot == 5 ? 2 : 0) << key;
    EXPECT_EQ(store.keys.at(key + "type")["value"], slot == 5 ? "engine" : "") << key;
  }
}

}  // namespace
