#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <string>
#include <vector>

#include "tests/render/GameRun.h"

namespace {

namespace fs = gamerun::fs;
using nlohmann::json;

// The real executable offscreen on the phone and tablet shapes the game is laid out for, with
// and without a notch and a home indicator, in every screen a finger plays on: each interactive
// item (a button, a dock, an upgrader, the car, an island) lies inside the safe area, and no two
// overlap.
struct Screen {
  int width, height;
};
const Screen kScreens[] = {{360, 640},   {360, 800},   {1170, 2532},
                           {1080, 2400}, {1536, 2048}, {844, 390}};
const char* const kInsets[] = {"", "47,0,34,0"};

// A full board of the widest looks, a roller at each end.
std::string FullBoard() {
  const char* const kBoard[][2] = {
      {"roller", "4"}, {"wheel", "4"}, {"engine", "4"}, {"nitro", "4"},  {"roller", "4"},
      {"digger", "2"}, {"chain", "2"}, {"roller", "3"}, {"engine", "3"}, {"roller", "4"}};
  std::string s;
  for (int i = 0; i < 10; ++i) {
    const std::string dock = "dock" + std::to_string(i);
    s += "set-store int " + dock + " " + kBoard[i][1] + "\n";
    s += "set-store string " + dock + "type " + kBoard[i][0] + "\n";
  }
  return s;
}

// How many items of a kind a screen must show at least, so a screen that lost them fails.
struct Shown {
  const char* kind;
  int count;
};
// A screen the run dumps on the way.
struct Dumped {
  const char* name;
  std::vector<Shown> shown;
};
// A run of the game and the screens it dumps.
struct Case {
  const char* name;
  std::string (*script)(const Screen&);
  std::vector<Dumped> dumps;
};
const std::vector<Shown> kPanel = {{"button", 1}};

std::string Dump(const char* name) {
  return std::string("dump-layout ") + name + ".json\n";
}

const Case kCases[] = {
    {"level",
     [](const Screen&) {
       return FullBoard() + "game-manager LoadReachedLevel\nseconds 2\n" + Dump("level") +
              "click LevelCanvas/SettingsButton\nframes 2\n" + Dump("settings");
     },
     {{"level", {{"button", 6}, {"dock", 10}, {"upgrader", 10}, {"car", 1}}},
      {"settings", {{"button", 5}}}}},
    {"splash", [](const Screen&) { return "frames 2\n" + Dump("splash"); }, {{"splash", {}}}},
    {"offer",
     [](const Screen&) {
       return "seconds 2\ngame-manager OfferLevelMultiplier\nframes 2\n" + Dump("offer");
     },
     {{"offer", kPanel}}},
    {"success",
     [](const Screen&) { return "seconds 2\nfinish-level\nseconds 3.2\n" + Dump("success"); },
     {{"success", kPanel}}},
    {"question",
     [](const Screen& s) {
       // Level 3's nitro question mark stands before its wall; a fast car reaches it.
       std::string taps;
       for (int i = 0; i < 30; ++i)
         taps += "tap " + std::to_string(s.width / 2) + " " + std::to_string(s.height * 78 / 100) +
                 "\n";
       return "set-store int reachedLevel 5\ngame-manager LoadReachedLevel\nframes 3\n"
              "call-car SetNitroLevel 1\ncall-car SetWheelLevel 4\ncall-car SetEngineLevel 4\n"
              "seconds 1.6\n" +
              taps + Dump("question");
     },
     {{"question", kPanel}}},
    {"map",
     [](const Screen&) {
       // Level 7: the map opens on its island, the seventh.
       return "set-store int reachedLevel 9\ngame-manager LoadReachedLevel\nseconds 2.5\n"
              "click LevelCanvas/MapButton\nseconds 2\ncheck-scene 2\n" +
              Dump("map") + "click MapCanvas/VideoButton\nframes 2\n" + Dump("video");
     },
     {{"map", {{"button", 5}, {"island", 2}}}, {"video", {{"button", 2}}}}},
};

// The map's islands run on past the screen's edges; the one the map opened on and the next
// one up are the ones it frames.
bool Framed(const json& item) {
  if (item["kind"] != "island") return true;
  const std::string path = item["path"];
  return path == "MapPath/Island6" || path == "MapPath/Island7";
}

bool Overlap(const json& a, const json& b) {
  const json &r = a["rect"], &s = b["rect"];
  return r[0] < s[2] && s[0] < r[2] && r[1] < s[3] && s[1] < r[3];
}

bool Inside(const json& r, const json& area) {
  constexpr double kSlack = 0.5;  // rounding of the projection
  return r[0] >= area[0].get<double>() - kSlack && r[1] >= area[1].get<double>() - kSlack &&
         r[2] <= area[2].get<double>() + kSlack && r[3] <= area[3].get<double>() + kSlack;
}

// An upgrader rests on its dock.
bool OnEachOther(const json& a, const json& b) {
  return (a.contains("dock") && a["dock"] == b["path"]) ||
         (b.contains("dock") && b["dock"] == a["path"]);
}

void CheckLayout(const json& layout, const std::vector<Shown>& shown, const std::string& screen) {
  ASSERT_TRUE(layout.is_object()) << "no layout dump";
  const json& safe = layout["safe"];
  std::vector<json> items;
  for (const json& item : layout["items"]) {
    if (Framed(item)) items.push_back(item);
  }
  for (const Shown& k : shown) {
    int n = 0;
    for (const json& item : items)
      n += item["kind"] == k.kind;
    EXPECT_GE(n, k.count) << k.kind << "s on the screen";
  }
  for (const json& item : items) {
    EXPECT_FALSE(item.contains("behind")) << item["path"] << " is behind the camera";
    EXPECT_TRUE(Inside(item["rect"], safe))
        << item["kind"] << " " << item["path"] << " at " << item["rect"].dump()
        << " leaves the safe area " << safe.dump() << " of " << screen;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size(); ++j) {
      if (OnEachOther(items[i], items[j])) continue;
      EXPECT_FALSE(Overlap(items[i], items[j]))
          << items[i]["path"] << " " << items[i]["rect"].dump() << " overlaps " << items[j]["path"]
          << " " << items[j]["rect"].dump();
    }
  }
}

class LayoutRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tapdrive-layout-render-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(LayoutRenderTest, EveryInteractiveItemLiesInTheSafeAreaAndClearOfTheOthers) {
  struct Run {
    const Case* game;
    const Screen* screen;
    std::string insets;
    fs::path at;
    std::future<gamerun::Result> result;
  };
  std::vector<Run> runs;
  for (const Screen& s : kScreens) {
    for (const char* insets : kInsets) {
      for (const Case& c : kCases) {
        const std::string tag = std::string(c.name) + "-" + std::to_string(s.width) + "x" +
                                std::to_string(s.height) + (*insets ? "-notch" : "");
        runs.push_back({&c, &s, insets, dir / tag, {}});
      }
    }
  }
  // A few at a time: the machine draws in software and is shared.
  constexpr size_t kAtOnce = 4;
  for (size_t first = 0; first < runs.size(); first += kAtOnce) {
    const size_t last = std::min(first + kAtOnce, runs.size());
    for (size_t i = first; i < last; ++i) {
      Run& r = runs[i];
      fs::create_directories(r.at);
      const std::string script = gamerun::Write(r.at / "script.txt", r.game->script(*r.screen));
      const std::string args = "--dt 0.1 --frames 1 --width " + std::to_string(r.screen->width) +
                               " --height " + std::to_string(r.screen->height) +
                               (r.insets.empty() ? "" : " --safe-area " + r.insets) +
                               " --data-dir " + (r.at / "data").string() + " --script " + script;
      const fs::path at = r.at;
      r.result = std::async(std::launch::async, [args, at] {
        return gamerun::Shell("cd " + at.string() + " && SDL_VIDEODRIVER=offscreen " +
                              TAPDRIVE_BINARY + " --remote-config " + TAPDRIVE_TEST_DATA +
                              "/../../assets/remote-config.example.json " + args);
      });
    }
    for (size_t i = first; i < last; ++i)
      runs[i].result.wait();
  }

  for (Run& r : runs) {
    const gamerun::Result result = r.result.get();
    if (result.code == gamerun::kNoWindow) GTEST_SKIP() << "no OpenGL context here";
    SCOPED_TRACE(r.at.filename().string());
    ASSERT_EQ(result.code, 0) << result.output;
    for (const Dumped& dump : r.game->dumps) {
      SCOPED_TRACE(dump.name);
      CheckLayout(gamerun::ReadJson(r.at / (std::string(dump.name) + ".json")), dump.shown,
                  std::to_string(r.screen->width) + "x" + std::to_string(r.screen->height));
    }
  }
}

}  // namespace
