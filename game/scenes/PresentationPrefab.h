#pragma once

#include <vector>

namespace eng {
class SceneObject;
class Text;
class World;
}  // namespace eng

namespace game {

class HandUI;
class Juice;
class SceneVisuals;
class SceneVisualSettings;
class TapTapHand;
struct LevelData;

// The layer of the sky zones' ground pieces; only the sky probe's ray looks at it.
inline constexpr int kSkyZoneLayer = 12;

struct SkyZonesPrefab {
  SceneVisuals* probe = nullptr;  // null when the level has no sky zones
  std::vector<SceneVisualSettings*> zones;
};

struct HintHandsPrefab {
  HandUI* hand = nullptr;
  TapTapHand* tapHint = nullptr;
};

// One flat zone piece under the ground per entry of the level's "skyZones" ("Track/SkyZones"),
// each reaching to the next zone's start (the first also back behind the rest marker, the last
// past the track's end), and a probe looking down from `frontRay` (the car). The probe starts
// on the zone under the rest marker, whose colours the scene's sky already has.
SkyZonesPrefab BuildSkyZones(eng::World& world, eng::SceneObject& track, const LevelData& level,
                             eng::SceneObject& frontRay);

// The tutorial hands on a screen-space canvas: a hand that follows the finger ("Hand") and a
// tap hint over the track ("TapHint") that hides itself after six presses. `showAfterTapHint`
// is shown as soon as the tap hint is hidden; without one, an "UpgradeHint" in its place that
// hides itself the same way.
HintHandsPrefab BuildHintHands(eng::World& world, eng::SceneObject& canvas,
                               eng::SceneObject* showAfterTapHint = nullptr);

// Coins that fly from money popups to `counter` (the money text, on a screen-space canvas) and
// the count ticking up there.
void BuildCoinFlight(eng::World& world, eng::Text& counter);

// The scene's feedback ("Juice"): its speaker and a few sparkle bursts drawn over the scene.
Juice& BuildJuice(eng::World& world);

}  // namespace game
