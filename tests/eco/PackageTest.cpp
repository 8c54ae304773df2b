/*
 * Examines the built Debian package as a user would receive it: its files, a headless and a drawn
 * run of the extracted game, lintian's verdict, the libraries opened at run time and the man page.
 * Each test extracts what it needs into its own temporary directory, so nothing is installed.
 * Tests skip when the package, lintian or an OpenGL context is not there. The library test relies
 * on the machine's dpkg database, both to find a file's owner and to follow dependencies.
 */
#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"
#include "tests/eco/EcoDir.h"
#include "tests/render/GameRun.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error.
std::string Read(const fs::path& file) {
  std::ifstream f(file);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// scripts/package writes it beside the dev build's executable; scripts/test makes it first.
fs::path Package() {
  // Two steps up from the executable, then into deb: build/dev/tapdrive leads to build/deb. The
  // file name is joined from adjacent literals, so TAPDRIVE_VERSION must be a string literal and
  // match the version the package was built with.
  return fs::path(TAPDRIVE_BINARY).parent_path().parent_path() / "deb" /
         ("tapdrive_" TAPDRIVE_VERSION "-1_amd64.deb");
}

class PackageTest : public eco::EcoTest {
 protected:
  // The base makes the temporary directory first. A skip here keeps the test body from running,
  // while TearDown still removes the directory.
  void SetUp() override {
    eco::EcoTest::SetUp();
    deb = Package();
    if (!fs::exists(deb)) GTEST_SKIP() << "no " << deb << ": scripts/package builds it";
  }
  fs::path deb;
};

// Every package the Depends line reaches on this machine, by way of the installed packages'
// own Depends and Pre-Depends (each alternative counts).
std::set<std::string> DependencyClosure(const fs::path& deb) {
  std::set<std::string> seen;
  std::vector<std::string> todo;
  auto add = [&](const std::string& fields) {
    // Takes a name at the start or after a comma or bar and stops at a version or architecture:
    // "libc6 (>= 2.34), foo:any | bar" gives libc6, foo and bar.
    static const std::regex name(R"((?:^|[,|])\s*([a-z0-9][a-z0-9+.-]+))");
    for (std::sregex_iterator it(fields.begin(), fields.end(), name), end; it != end; ++it) {
      // Only a name not seen before is queued, so packages that depend on each other cannot keep
      // the loop going.
      if (seen.insert((*it)[1]).second) todo.push_back((*it)[1]);
    }
  };
  add(gamerun::Shell("dpkg-deb -f " + deb.string() + " Depends").output);
  while (!todo.empty()) {
    const std::string p = todo.back();
    todo.pop_back();
    // The comma between the two fields matters: without it the last name of Depends would run into
    // the first of Pre-Depends.
    add(gamerun::Shell("dpkg-query -W -f='${Depends},${Pre-Depends}\\n' " + p + " 2>/dev/null")
            .output);
  }
  return seen;
}

TEST_F(PackageTest, TheExtractedGameFindsItsAssetsStartsALevelSavesAndDraws) {
  const fs::path root = dir / "root";
  // Unpacking with -x needs no root and runs no maintainer scripts.
  const gamerun::Result extract =
      gamerun::Shell("dpkg-deb -x " + deb.string() + " " + root.string());
  ASSERT_EQ(extract.code, 0) << extract.output;
  for (const char* file :
       {"usr/games/tapdrive", "usr/share/tapdrive/levels/level01.json",
        "usr/share/tapdrive/sprites/coin.png", "usr/share/applications/tapdrive.desktop",
        "usr/share/icons/hicolor/128x128/apps/tapdrive.png", "usr/share/man/man6/tapdrive.6.gz",
        "usr/share/doc/tapdrive/copyright", "usr/share/doc/tapdrive/changelog.Debian.gz",
        "usr/share/doc/tapdrive/scenarios.md"}) {
    EXPECT_TRUE(fs::exists(root / file)) << file;
  }
  const gamerun::Result depends = gamerun::Shell("dpkg-deb -f " + deb.string() + " Depends");
  for (const char* package : {"libsdl2-2.0-0", "libsqlite3-0", "fonts-dejavu-core"})
    EXPECT_NE(depends.output.find(package), std::string::npos) << depends.output;

  // As a player starts it: no data directory named, no assets folder pointed at.
  const fs::path script = dir / "level.scenario";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the game reads it.
  std::ofstream(script) << "seconds 2\ndump-state " << (dir / "state.json").string() << "\n";
  // Unsetting the assets variable makes the game find its files from its own location. HOME and
  // XDG_DATA_HOME point into the test's directory, which keeps a real player's save out of the
  // run.
  const gamerun::Result game = gamerun::Shell(
      "env -u TAPDRIVE_ASSETS_DIR HOME=" + (dir / "home").string() +
      " XDG_DATA_HOME=" + (dir / "xdg").string() + " " + (root / "usr/games/tapdrive").string() +
      " --headless --script " + script.string());
  ASSERT_EQ(game.code, 0) << game.output;
  const fs::path data = dir / "xdg" / "tapdrive";
  const std::string log = Read(data / "tapdrive.log");
  // The temporary directory may be reached through a symbolic link, so the expected path is
  // resolved before it is compared with the log.
  EXPECT_NE(log.find("assets: " + fs::weakly_canonical(root / "usr/share/tapdrive").string()),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("using the default track"), std::string::npos) << log;
  const auto state = nlohmann::json::parse(Read(dir / "state.json"), nullptr, false);
  EXPECT_EQ(state["scene"]["name"], "Level1") << game.output;

  // The headless run was given no data directory, so finding entries here shows that it saved
  // under XDG_DATA_HOME.
  const auto store = eng::SqliteStore::Open((data / "save.db").string());
  EXPECT_FALSE(store->Entries().empty());

  // Drawn, it finds the installed sprites and the font as well.
  const gamerun::Result window = gamerun::Shell(
      "env -u TAPDRIVE_ASSETS_DIR SDL_VIDEODRIVER=offscreen " +
      (root / "usr/games/tapdrive").string() + " --data-dir " + (dir / "window").string() +
      " --frames 5 --screenshot " + (dir / "shot.png").string());
  // The headless part has been checked by now, so a machine without OpenGL skips only the drawing.
  if (window.code == 4) GTEST_SKIP() << "no OpenGL context offscreen: " << window.output;
  EXPECT_EQ(window.code, 0) << window.output;
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  EXPECT_EQ(Read(dir / "window" / "tapdrive.log").find("texts are not drawn"), std::string::npos);
}

TEST_F(PackageTest, LintianFindsNoErrorOrWarning) {
  if (gamerun::Shell("command -v lintian").code != 0) GTEST_SKIP() << "no lintian";
  // With --fail-on, errors and warnings both decide the exit status, which is all the test needs
  // to look at.
  const gamerun::Result lint = gamerun::Shell("lintian --fail-on error,warning " + deb.string());
  EXPECT_EQ(lint.code, 0) << lint.output;
}

// What the drawn game opens at run time, as the dynamic loader reports it, comes from
// packages the Depends line reaches: the GL libraries are opened, not linked.
TEST_F(PackageTest, EveryLibraryTheGameOpensComesFromADeclaredDependency) {
  const fs::path root = dir / "root";
  ASSERT_EQ(gamerun::Shell("dpkg-deb -x " + deb.string() + " " + root.string()).code, 0);
  // LD_DEBUG=libs makes the loader report each library as it initialises it, including those
  // opened with dlopen, which a list of linked libraries would not show.
  const gamerun::Result run = gamerun::Shell(
      "LD_DEBUG=libs SDL_VIDEODRIVER=offscreen " + (root / "usr/games/tapdrive").string() +
      " --data-dir " + Path("data") + " --frames 3 --screenshot " + Path("shot.png"));
  if (run.code == 4) GTEST_SKIP() << "no OpenGL context offscreen";
  ASSERT_EQ(run.code, 0) << run.output;
  std::set<std::string> opened;
  static const std::regex init(R"(calling init: (/\S+))");
  for (std::sregex_iterator it(run.output.begin(), run.output.end(), init), end; it != end; ++it)
    opened.insert((*it)[1]);
  // Shows that the run really loaded the GL libraries; otherwise the ownership check below could
  // pass without having looked at them.
  for (const char* soname : {"libEGL.so.1", "libGLX.so.0", "libGL.so.1"}) {
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(),
                            [&](const std::string& p) { return p.find(soname) != p.npos; }))
        << soname << " was not opened";
  }
  const std::set<std::string> closure = DependencyClosure(deb);
  for (const std::string& library : opened) {
    // The loader's path may differ from the one dpkg recorded. Three spellings are tried in turn:
    // as loaded, with links resolved, and with /usr in front, for systems where /lib is a link to
    // /usr/lib.
    const std::string real = fs::canonical(library).string();
    gamerun::Result owner =
        gamerun::Shell("dpkg -S " + library + " || dpkg -S " + real + " || dpkg -S /usr" + library);
    ASSERT_EQ(owner.code, 0) << library << ": " << owner.output;
    // dpkg -S prints "libegl1:amd64: /usr/lib/...", so cutting at the first colon leaves libegl1.
    // The comma covers a file with several owners, of which the first is taken.
    const std::string package = owner.output.substr(0, owner.output.find_first_of(":,"));
    EXPECT_TRUE(closure.count(package))
        << library << " comes from " << package << ", which no dependency reaches";
  }
}

// The man page shows the sections a player looks for, and its exit status lists the codes the
// scenario docs list.
TEST_F(PackageTest, TheManPageHasItsSectionsAndTheDocumentedExitCodes) {
  const fs::path root = dir / "root";
  ASSERT_EQ(gamerun::Shell("dpkg-deb -x " + deb.string() + " " + root.string()).code, 0);
  // The wide page keeps the searched phrases from being broken across lines, and col -b removes
  // the overstriking used for bold text.
  const gamerun::Result man = gamerun::Shell(
      "MANWIDTH=200 man -l " + (root / "usr/share/man/man6/tapdrive.6.gz").string() + " | col -b");
  ASSERT_EQ(man.code, 0) << man.output;
  for (const char* section :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT",
        "EXAMPLES", "--autoplay-ads", "SDL_VIDEODRIVER", "TAPDRIVE_ASSETS_DIR", "save.db"}) {
    EXPECT_NE(man.output.find(section), std::string::npos) << section << "\n" << man.output;
  }
  EXPECT_EQ(man.output.find(" docs/"), std::string::npos) << "points into the source tree";
  EXPECT_EQ(man.output.find("yes|no whether"), std::string::npos) << "a flag merged into its text";

  const std::string doc = Read(fs::path(TAPDRIVE_TEST_DATA) / "../../docs/scenarios.md");
  std::smatch codes;
  // [^] matches any character, newlines included, and the lazy repeat stops at the first blank
  // line, so the list may span several lines.
  ASSERT_TRUE(std::regex_search(doc, codes, std::regex(R"(Exit codes: ([^]*?)\n\n)")));
  const std::string listed = codes[1];
  // FILES is searched for from EXIT STATUS onwards, so an earlier use of the word cannot end the
  // section too soon.
  const size_t begin = man.output.find("EXIT STATUS"), end = man.output.find("FILES", begin);
  const std::string status = man.output.substr(begin, end - begin);
  // Compared in both directions: a code in only one of the two texts fails. In the docs a code
  // starts the list or follows "; ", in the man page it starts an indented line, and the space
  // after it keeps 1 from matching 10.
  for (int code = 0; code <= 9; ++code) {
    const bool documented =
        std::regex_search(listed, std::regex("(^|; )" + std::to_string(code) + " "));
    const bool inMan =
        std::regex_search(status, std::regex("\n\\s+" + std::to_string(code) + "\\s"));
    EXPECT_EQ(inMan, documented) << "exit code " << code << "\n" << status;
  }
}

}  // namespace
