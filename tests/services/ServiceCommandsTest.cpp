/*
 * Installs the services the way the options ask for and then steers them with scenario scripts.
 * SetUp writes a settings file and an ad file to a temporary directory and points the options at
 * them before InstallServices() reads them. Run() parses a script and plays it against the world,
 * with its frames stepped through world.Frame(). Tests set up or trigger ads in C++, run commands
 * and compare the result with what the ad service, the telemetry and the settings then show. An
 * empty string from Run() means success, and other text is the failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/services/AdService.h"
#include "game/services/Haptics.h"
#include "game/services/InstallServices.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/TelemetryLog.h"

namespace {

namespace fs = std::filesystem;

class ServiceCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    dir = fs::temp_directory_path() / ("tapdrive-services-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "remote-config.json") << R"({"auto_tap_rate": 4})";
    std::ofstream(dir / "ads.json") << R"({"init_delay": 0, "rewarded": {"load_delay": 0.1,
        "duration": 1}, "interstitial": {"availability": "never"}})";
    options.dataDir = dir.string();
    options.adConfig = (dir / "ads.json").string();
    game::InstallServices(world, scenario, options);
    ads = world.GetSystem<game::AdService>();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script; "" or the failure.
  std::string Run(const std::string& text) {
    // A script that doesn't parse is never started, so its message comes back without a frame
    // being run.
    const std::string parseError = scenario.Parse(text, "test.script");
    if (!parseError.empty()) return parseError;
    eng::ScenarioContext ctx{world,
                             [this](long n) {
                               for (long i = 0; i < n; ++i)
                                 world.Frame(dt);
                             },
                             dt,
                             "",
                             0,
                             false};
    return scenario.Run(ctx);
  }

  const float dt = 0.05f;
  fs::path dir;
  eng::Options options;
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  game::AdService* ads = nullptr;
};

TEST_F(ServiceCommandsTest, ServicesAreInstalledFromTheOptions) {
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(world.GetSystem<game::Haptics>(), nullptr);
  auto* remote = world.GetSystem<game::RemoteSettings>();
  ASSERT_NE(remote, nullptr);
  EXPECT_FLOAT_EQ(remote->GetFloat("auto_tap_rate", 0.0f), 4.0f);
  EXPECT_EQ(ads->config().interstitial.availability, game::AdAvailability::never);

  world.GetSystem<game::PublisherAnalytics>()->LevelStarted(1);
  // The line is read back while the log is still in use, so it has to reach the file as it is
  // written.
  std::ifstream in(dir / "telemetry.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line.rfind(R"({"service":"publisher_analytics","operation":"level_started",)", 0), 0u)
      << line;
}

TEST_F(ServiceCommandsTest, AdCommandsSteerTheSimulation) {
  int rewards = 0;
  std::string result;
  ads->rewardedVideoShown.Add("test", [&] { ++rewards; });
  ads->SetRewardedResultCallback([&](game::RewardedResult r) { result = RewardedResultName(r); });
  ads->Init("k");
  // The command overrides the never from the ad file. Three frames of 0.05 s are 0.15 s, enough
  // for the rewarded video's load delay of 0.1 s.
  EXPECT_EQ(Run("ad-interstitial reload 0\nframes 3\n"), "");
  EXPECT_TRUE(ads->IsInterstitialReady());
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());

  ads->ShowRewardedVideo();
  EXPECT_EQ(Run("check-ad-showing rewarded\nad-close skipped\nframes 1\ncheck-ad-showing none\n"),
            "");
  EXPECT_EQ(result, "skipped");
  // A skipped video reaches the result callback but must not fire the reward event.
  EXPECT_EQ(rewards, 0);

  // The three frames give the next video time to load; the outcome is set before the show it
  // applies to.
  EXPECT_EQ(Run("frames 3\nad-next-outcome failed\n"), "");
  ads->ShowRewardedVideo();
  // One frame is enough for a failed show to report, although a full video lasts 1 s.
  EXPECT_EQ(Run("frames 1\nad-rewarded never\n"), "");
  EXPECT_EQ(result, "failed");
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());

  EXPECT_NE(Run("ad-close\n").find("no ad is on screen"), std::string::npos);
  EXPECT_NE(Run("ad-rewarded sometimes\n"), "");
  // The delay is refused, not turned into infinity.
  EXPECT_NE(Run("ad-rewarded reload 1e300\n").find("float's range"), std::string::npos);
}

TEST_F(ServiceCommandsTest, BannerAndImpressionEventsAreFired) {
  std::vector<std::string> seen;
  ads->bannerLoaded.Add("t", [&] { seen.push_back("banner"); });
  ads->network.bannerLoaded.Add("t", [&] { seen.push_back("network banner"); });
  ads->bannerFailed.Add("t", [&](std::string e) { seen.push_back("failed " + e); });
  // An impression can come without a record, which the script writes as ad-impression none, and a
  // record can come without revenue. Printing 0.5 with std::to_string gives 0.500000.
  ads->network.impressionTracked.Add("t", [&](const game::ImpressionRecord* r) {
    seen.push_back(r ? r->adNetwork + "/" + r->instanceName + "/" + r->adUnit + "/" +
                           (r->revenue ? std::to_string(*r->revenue) : "none")
                     : "no record");
  });
  EXPECT_EQ(Run("ad-banner loaded\nad-banner network-loaded\nad-banner failed \"no fill\"\n"
                "ad-impression net inst banner 0.5\nad-impression net inst rewarded_video none\n"
                "ad-impression none\nframes 1\n"),
            "");
  EXPECT_EQ(seen, (std::vector<std::string>{"banner", "network banner", "failed no fill",
                                            "net/inst/banner/0.500000",
                                            "net/inst/rewarded_video/none", "no record"}));
}

TEST_F(ServiceCommandsTest, TelemetryChecksCountAndReadTheLastEvent) {
  auto* publisher = world.GetSystem<game::PublisherAnalytics>();
  publisher->CustomEvent("rw_tapped", 1, game::EventParameters().Add("source", "auto_tap"));
  publisher->CustomEvent("rw_tapped", 2, game::EventParameters().Add("source", "get_item"));
  publisher->CustomEvent("play_transaction", 2,
                         game::EventParameters().Add("minute", 4).Add("total_earn", 12.5));
  EXPECT_EQ(Run("check-telemetry-count rw_tapped 2\ncheck-telemetry-count rw_failed 0\n"
                "check-telemetry-param rw_tapped source get_item\n"
                "check-telemetry-param play_transaction minute 4\n"
                "check-telemetry-param play_transaction total_earn 12.5\n"),
            "");
  EXPECT_NE(Run("check-telemetry-count rw_tapped 3\n").find("expected 3, actual 2"),
            std::string::npos);
  // The value auto_tap belongs to the first event, and only the last is looked at, so the check
  // fails.
  EXPECT_NE(Run("check-telemetry-param rw_tapped source auto_tap\n").find("check failed"),
            std::string::npos);
  EXPECT_NE(Run("check-telemetry-param rw_tapped level_name x\n").find("has no"),
            std::string::npos);
}

TEST_F(ServiceCommandsTest, RemoteSetAndHapticChecks) {
  // A pulse counts even with rumble not allowed.
  world.GetSystem<game::Haptics>()->Transient(1.0f, 0.1f, false, -1);
  EXPECT_EQ(Run("remote-set competition_enabled true\nremote-set costs \"0,5\"\n"
                "check-haptic-pulses 1\n"),
            "");
  auto* remote = world.GetSystem<game::RemoteSettings>();
  // The word true is stored as a bool and the quoted list as text, since each typed lookup finds
  // its value.
  EXPECT_TRUE(remote->GetBool("competition_enabled", false));
  EXPECT_EQ(remote->GetString("costs", std::nullopt), "0,5");
}

}  // namespace
