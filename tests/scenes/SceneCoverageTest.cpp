#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Every concrete component class under game/: a class deriving from a base templated on
// itself (ComponentOf<X>, Blinker<X>, FlipOnKey<X, ...>). Templates and plain bases do not match,
// nor abstract bases (ComponentBase<X>).
std::set<std::string> ComponentsInSources() {
  const fs::path game = fs::path(TAPDRIVE_TEST_DATA).parent_path().parent_path() / "game";
  const std::regex crtp(
      R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?![\w:]*ComponentBase\b)[\w:]+\s*<\s*\1\b)");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream f(entry.path());
    std::stringstream text;
    text << f.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator m(s.begin(), s.end(), crtp), end; m != end; ++m)
      names.insert((*m)[1]);
  }
  return names;
}

// The component types on every object, templates included, of each scene of the build, as
// each scene's builder leaves them; objects kept across loads count for the first scene.
std::set<std::string> ComponentsInScenes() {
  eng::Log::SetEcho(false);
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  InstallGame(world, scenario, eng::Options{});
  std::set<std::string> names;
  EXPECT_EQ(world.sceneCount(), 13);
  for (int i = 0; i < world.sceneCount(); ++i) {
    EXPECT_TRUE(world.LoadSceneNow(i)) << "scene " << i;
    for (const auto& o : world.objects()) {
      for (const auto& c : o->components())
        names.insert(c->TypeName());
    }
  }
  world.Shutdown();
  return names;
}

TEST(SceneCoverageTest, EveryComponentTheGameDefinesIsCarriedByASceneObject) {
  const std::set<std::string> defined = ComponentsInSources();
  // The source scan itself must see the game's components, or the check below proves nothing.
  ASSERT_GT(defined.size(), 40u);
  for (const char* known : {"CarVisualiser", "EnableLights", "AutoTapButton", "CloseB"})
    ASSERT_TRUE(defined.count(known)) << known;

  const std::set<std::string> placed = ComponentsInScenes();
  std::string missing;
  for (const std::string& name : defined) {
    if (!placed.count(name)) missing += " " + name;
  }
  EXPECT_TRUE(missing.empty()) << "carried by no object of any scene:" << missing;
}

}  // namespace
}  // namespace game
