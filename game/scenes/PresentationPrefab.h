#pragma once

#include <vector>

#include <glm/glm.hpp>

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

// The lesson hints' row under the car, between the booster buttons, as a fraction of the
// screen's height from the bottom (it lines up with the 3D view), and their size there.
inline constexpr float kLessonHintHeight = 1140.0f / 1920.0f;
inline constexpr glm::vec2 kLessonHintSize{560.0f, 130.0f};
// Where that row stays once the level runs: on a point of the road this far behind the car, so
// it keeps clear of the car whatever the camera's framing for the screen's shape.
inline constexpr glm::vec3 kLessonHintBehind{0.0f, 0.0f, -4.6f};

struct HintHandsPrefab {
  HandUI* hand = nullptr;
  TapTapHand* tapHint = nullptr;
  eng::SceneObject* upgradeHint = nullptr;  // null when the caller gave its own
};

// One flat zone piece under the ground per entry of the level's "skyZones" ("Track/SkyZones"),
// each reaching to the next zone's start (the first also back behind the rest marker, the last
// past the track's end), and a probe looking down from `frontRay` (the car). The probe starts
// on the zone under the rest marker, whose colours the scene's sky already has.
SkyZonesPrefab BuildSkyZones(eng::World& world, eng::SceneObject& track, const LevelData& level,
                             eng::SceneObject& frontRay);

// The shown part of a lesson hint: its first child "Look", filling it, with a `backdrop` colour
// (clear for none). A HintDirector shows and hides it; the hint's own flag is its lesson's.
eng::SceneObject& BuildHintLook(eng::World& world, eng::SceneObject& hint, glm::vec4 backdrop);

// The tutorial hands on a screen-space canvas: a hand that follows the finger ("Hand") and a
// tap hint on the road behind the car ("TapHint") that hides itself after six presses made
// while it shows. `showAfterTapHint` is shown as soon as the tap hint is hidden; without one,
// an "UpgradeHint" in its place that hides itself the same way.
HintHandsPrefab BuildHintHands(eng::World& world, eng::SceneObject& canvas,
                               eng::SceneObject* showAfterTapHint = nullptr);

// Coins that fly from money popups to `counter` (the money text, on a screen-space canvas) and
// the count ticking up there.
void BuildCoinFlight(eng::World& world, eng::Text& counter);

// The scene's feedback ("Juice"): its speaker and a few sparkle bursts drawn over the scene.
Juice& BuildJuice(eng::World& world);

}  // namespace game
