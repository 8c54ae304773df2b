/*
 * Unpacks the built Debian package into a test directory and runs the game from there, first
 * headless and then drawing offscreen. It checks the installed files and declared dependencies,
 * then reads the game's log, state dump and save to see that it found its own assets and started a
 * level. The package must be built beforehand, or the test is skipped.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"
#include "tests/eco/EcoDir.h"
#include "tests/render/GameRun.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers see a missing log as missing
// text.
std::string Read(const fs::path& file) {
  std::ifstream f(file);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// scripts/package writes it beside the dev build's executable; scripts/test makes it first.
fs::path Package() {
  return fs::path(TAPDRIVE_BINARY).parent_path().parent_path() / "deb" /
         ("tapdrive_" TAPDRIVE_VERSION "_amd64.deb");
}

class PackageTest : public eco::EcoTest {};

TEST_F(PackageTest, TheExtractedGameFindsItsAssetsStartsALevelSavesAndDraws) {
  const fs::path deb = Package();
  if (!fs::exists(deb)) GTEST_SKIP() << "no " << deb << ": scripts/package builds it";
  const fs::path root = dir / "root";
  // -x unpacks the files without installing them, so neither root rights nor the dependencies are
  // asked for.
  const gamerun::Result extract =
      gamerun::Shell("dpkg-deb -x " + deb.string() + " " + root.string());
  ASSERT_EQ(extract.code, 0) << extract.output;
  for (const char* file :
       {"usr/games/tapdrive", "usr/share/tapdrive/levels/level01.json",
        "usr/share/tapdrive/sprites/coin.png", "usr/share/applications/tapdrive.desktop",
        "usr/share/icons/hicolor/128x128/apps/tapdrive.png", "usr/share/man/man6/tapdrive.6.gz"}) {
    EXPECT_TRUE(fs::exists(root / file)) << file;
  }
  const gamerun::Result depends = gamerun::Shell("dpkg-deb -f " + deb.string() + " Depends");
  for (const char* package : {"libsdl2-2.0-0", "libsqlite3-0", "fonts-dejavu-core"})
    EXPECT_NE(depends.output.find(package), std::string::npos) << depends.output;

  // As a player starts it: no data directory named, no assets folder pointed at.
  const fs::path script = dir / "level.scenario";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(script) << "seconds 2\ndump-state " << (dir / "state.json").string() << "\n";
  // Dropping the assets variable makes the game find its files from its own location. HOME and
  // XDG_DATA_HOME point into the test directory, which keeps the player's real save out of the
  // run.
  const gamerun::Result game = gamerun::Shell(
      "env -u TAPDRIVE_ASSETS_DIR HOME=" + (dir / "home").string() +
      " XDG_DATA_HOME=" + (dir / "xdg").string() + " " + (root / "usr/games/tapdrive").string() +
      " --headless --script " + script.string());
  ASSERT_EQ(game.code, 0) << game.output;
  const fs::path data = dir / "xdg" / "tapdrive";
  const std::string log = Read(data / "tapdrive.log");
  EXPECT_NE(log.find("assets: " + fs::weakly_canonical(root / "usr/share/tapdrive").string()),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("using the default track"), std::string::npos) << log;
  // With exceptions turned off, a bad dump gives a discarded value instead of throwing.
  const auto state = nlohmann::json::parse(Read(dir / "state.json"), nullptr, false);
  EXPECT_EQ(state["scene"]["name"], "Level1") << game.output;

  const auto store = eng::SqliteStore::Open((data / "save.db").string());
  EXPECT_FALSE(store->Entries().empty());

  // Drawn, it finds the installed sprites and the font as well.
  const gamerun::Result window = gamerun::Shell(
      "env -u TAPDRIVE_ASSETS_DIR SDL_VIDEODRIVER=offscreen " +
      (root / "usr/games/tapdrive").string() + " --data-dir " + (dir / "window").string() +
      " --frames 5 --screenshot " + (dir / "shot.png").string());
  // Exit code 4 means no window could be made. The headless checks above have already run by then,
  // so only the drawing part is skipped.
  if (window.code == 4) GTEST_SKIP() << "no OpenGL context offscreen: " << window.output;
  EXPECT_EQ(window.code, 0) << window.output;
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  EXPECT_EQ(Read(dir / "window" / "tapdrive.log").find("texts are not drawn"), std::string::npos);
}

}  // namespace
