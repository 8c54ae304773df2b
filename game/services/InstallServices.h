#pragma once

#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"

namespace eng {
class World;
}

namespace game {

// Adds the platform services as world systems, before the first scene loads: RemoteSettings,
// TelemetryLog with the four telemetry services, AdService and Haptics; and their scenario
// commands. With no data directory, telemetry is kept in memory and no settings file is read.
void InstallServices(eng::World& world, eng::Scenario& scenario, const eng::Options& options);

}  // namespace game
