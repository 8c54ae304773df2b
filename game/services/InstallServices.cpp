/*
 * Creates the game's service systems and adds them to the world, choosing their sources and
 * outputs from the options. The telemetry log has to exist before the four services built on it.
 * Components look these systems up as they are created, so this has to run before a scene that
 * uses them starts.
 */
#include "game/services/InstallServices.h"

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "game/services/AdService.h"
#include "game/services/AppAnalytics.h"
#include "game/services/AttributionService.h"
#include "game/services/Haptics.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/SdlControllerRumble.h"
#include "game/services/ServiceCommands.h"
#include "game/services/SocialAppEvents.h"
#include "game/services/TelemetryFile.h"
#include "game/services/TelemetryLog.h"
#include "game/services/TelemetryRecorder.h"

namespace game {

void InstallServices(eng::World& world, eng::Scenario& scenario, const eng::Options& options) {
  auto& remote = world.AddSystem(std::make_unique<RemoteSettings>());
  if (options.remoteConfig == "none") {
    // Every lookup gives its caller's default.
  } else if (!options.remoteConfig.empty()) {
    // A path named in the options is loaded without checking that it exists; only the default file
    // below is optional.
    remote.LoadFile(options.remoteConfig);
  } else if (!options.dataDir.empty()) {
    const std::string path = options.dataDir + "/remote-config.json";
    std::error_code ec;
    // With the error code, a failed lookup counts as no file instead of throwing.
    if (std::filesystem::exists(path, ec)) remote.LoadFile(path);
  }

  std::unique_ptr<TelemetrySink> sink;
  // With no data directory there is nowhere to put a file, so records go to the recorder.
  if (options.dataDir.empty()) {
    sink = std::make_unique<TelemetryRecorder>();
  } else {
    sink = std::make_unique<TelemetryFile>(options.dataDir + "/telemetry.jsonl");
  }
  auto& telemetry = world.AddSystem(std::make_unique<TelemetryLog>(world.time(), std::move(sink)));
  world.AddSystem(std::make_unique<PublisherAnalytics>(telemetry));
  world.AddSystem(std::make_unique<AppAnalytics>(telemetry));
  world.AddSystem(std::make_unique<AttributionService>(telemetry));
  world.AddSystem(std::make_unique<SocialAppEvents>(telemetry));

  AdConfig adConfig = options.adConfig.empty() ? AdConfig{} : AdConfig::Load(options.adConfig);
  world.AddSystem(std::make_unique<AdService>(world.time(), std::move(adConfig)));
  world.AddSystem(std::make_unique<Haptics>(std::make_unique<SdlControllerRumble>()));

  AddServiceCommands(scenario);
}

}  // namespace game
