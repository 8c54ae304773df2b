/*
 * Builds car part models out of primitive meshes. Apart from the car shell and the blade teeth,
 * each builder makes a bare node at the caller's pose, hangs coloured shapes under it and returns
 * the node, so the caller can move, turn or remove the part as one object. Shapes stand in the
 * node's own space as position, rotation in degrees and scale. A level changes colours, and in
 * some models also an angle, a width or a count. Nothing is kept between calls, so a part at a new
 * level needs a new model.
 */
#include "game/scenes/PartModels.h"

#include "engine/core/SceneObject.h"
#include "game/scenes/Palette.h"

namespace game::prefab {
namespace {

using eng::MeshKind;

// Scales only the colour channels and keeps alpha, so a see-through colour stays as see-through.
// Nothing is clamped: a factor above 1 can push a channel past 1.
glm::vec4 Shade(glm::vec4 c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

// The root is left unturned and each round shape is laid on its side by itself, so the axle stays
// the root's x and a caller can roll the wheel about x.
eng::SceneObject& WheelModel(eng::World& w, eng::SceneObject& parent, const std::string& name,
                             int level, const Pose& pose) {
  eng::SceneObject& root = Node(w, parent, name, pose);
  const glm::vec3 sideways{0.0f, 0.0f, 90.0f};
  // The torus is 0.25 thick: 1.5 of it is a tyre 0.375 wide.
  Shape(w, root, "Tyre", MeshKind::Torus, palette::kWheel, {{}, sideways, {1.0f, 1.5f, 1.0f}});
  // At 0.3 the rim is narrower than the 0.375 tyre and sits a little inside it on both sides.
  Shape(w, root, "Rim", MeshKind::Cylinder, palette::Level(level),
        {{}, sideways, {0.56f, 0.3f, 0.56f}});
  // Two bars across the rim: four spokes that show the wheel turning.
  for (float a : {0.0f, 90.0f}) {
    // The bars are 0.34 long on the axle against the rim's 0.3, so they stand out 0.02 at each
    // face; any shorter than the rim and they would vanish inside it. Each level turns the cross
    // by 22.5 degrees: level 1 has bars at 22.5 and 112.5, while level 4 reaches 90 and 180, which
    // looks the same as level 0.
    Shape(w, root, "Spoke", MeshKind::Box, Shade(palette::Level(level), 0.55f),
          {{}, {a + 22.5f * static_cast<float>(level), 0.0f, 0.0f}, {0.34f, 0.08f, 0.54f}});
  }
  return root;
}

eng::SceneObject& NitroBottle(eng::World& w, eng::SceneObject& parent, const std::string& name,
                              int level, const Pose& pose) {
  eng::SceneObject& root = Node(w, parent, name, pose);
  // The bottle is dropped by 0.05 to leave room for the valve at the top.
  Shape(w, root, "Bottle", MeshKind::Capsule, palette::kNitro,
        {{0.0f, -0.05f, 0.0f}, {}, {0.9f, 0.9f, 0.9f}});
  Shape(w, root, "Band", MeshKind::Cylinder, palette::Level(level),
        {{0.0f, 0.0f, 0.0f}, {}, {0.47f, 0.14f, 0.47f}});
  Shape(w, root, "Valve", MeshKind::Cylinder, palette::kChrome,
        {{0.0f, 0.48f, 0.0f}, {}, {0.18f, 0.16f, 0.18f}});
  return root;
}

eng::SceneObject& EngineBlock(eng::World& w, eng::SceneObject& parent, const std::string& name,
                              int level, const Pose& pose) {
  eng::SceneObject& root = Node(w, parent, name, pose);
  Shape(w, root, "Block", MeshKind::RoundedBox, palette::kEngine, {{}, {}, {1.0f, 0.55f, 0.7f}});
  // The pieces overlap slightly in height so no gap shows: the block ends at 0.275, the cover
  // spans 0.25 to 0.41 and the intake starts at 0.4. The intake's width comes from an integer
  // division: 0.2 at level 0, 0.32 at levels 1 and 2, 0.44 at levels 3 and 4.
  Shape(w, root, "Cover", MeshKind::RoundedBox, palette::Level(level),
        {{0.0f, 0.33f, 0.0f}, {}, {0.82f, 0.16f, 0.5f}});
  // The intake widens a step every second level.
  Shape(w, root, "Intake", MeshKind::RoundedBox, palette::kChrome,
        {{0.0f, 0.5f, -0.05f},
         {},
         {0.2f + 0.12f * static_cast<float>((level + 1) / 2), 0.2f, 0.22f}});
  // Turned a quarter about x so the disc faces forward; its back, at 0.35, lies flush on the front
  // of the 0.7 deep block.
  Shape(w, root, "Fan", MeshKind::Cylinder, Shade(palette::kEngine, 0.5f),
        {{0.0f, 0.0f, 0.38f}, {90.0f, 0.0f, 0.0f}, {0.42f, 0.06f, 0.42f}});
  return root;
}

eng::SceneObject& RollerDrum(eng::World& w, eng::SceneObject& parent, const std::string& name,
                             int level, const Pose& pose) {
  eng::SceneObject& root = Node(w, parent, name, pose);
  const glm::vec3 sideways{0.0f, 0.0f, 90.0f};
  Shape(w, root, "Drum", MeshKind::Cylinder, palette::kRoller, {{}, sideways, {0.6f, 1.0f, 0.6f}});
  for (float x : {-0.5f, 0.5f}) {
    // The rings are centred on the ends of the drum, which is 1 long, and are wider than it (0.68
    // against 0.6) so the level colour stands out.
    Shape(w, root, "Ring", MeshKind::Torus, palette::Level(level),
          {{x, 0.0f, 0.0f}, sideways, {0.68f, 1.0f, 0.68f}});
  }
  return root;
}

void BladeTeeth(eng::World& w, eng::SceneObject& blade, int level) {
  // One more tooth per level. A level of -3 or below gives no teeth, and the loop is skipped
  // before it could divide by zero.
  const int teeth = 3 + level;
  for (int i = 0; i < teeth; ++i) {
    // Centres the teeth in equal slots over the blade's width. Level 1 has 4 slots of 0.25, so
    // teeth stand at -0.375, -0.125, 0.125 and 0.375, each 0.15 wide with gaps of 0.1. All sizes
    // are fractions of the blade, since the teeth are its children and take on its scale and tilt.
    const float x = -0.5f + (static_cast<float>(i) + 0.5f) / static_cast<float>(teeth);
    Shape(w, blade, "Tooth", MeshKind::Wedge, palette::kChrome,
          {{x, -0.62f, 0.2f}, {0.0f, 0.0f, 0.0f}, {0.6f / static_cast<float>(teeth), 0.3f, 1.4f}});
  }
}

eng::SceneObject& DiggerModel(eng::World& w, eng::SceneObject& parent, const std::string& name,
                              int level, const Pose& pose) {
  eng::SceneObject& root = Node(w, parent, name, pose);
  // The colour has only two steps, changing at level 2; beyond that it is the tooth count that
  // tells levels apart.
  eng::SceneObject& blade =
      Shape(w, root, "Blade", MeshKind::RoundedBox, level >= 2 ? palette::kGold : palette::kDigger,
            {{0.0f, 0.05f, 0.0f}, {-15.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.16f}});
  BladeTeeth(w, blade, level);
  Shape(w, root, "Arm", MeshKind::Cylinder, palette::kChrome,
        {{0.0f, 0.2f, -0.25f}, {60.0f, 0.0f, 0.0f}, {0.12f, 0.55f, 0.12f}});
  return root;
}

eng::SceneObject& ChainModel(eng::World& w, eng::SceneObject& parent, const std::string& name,
                             int level, int links, const Pose& pose) {
  // The row is centred on the root: 3 links stand at -0.36, 0 and 0.36. A count of zero or less
  // leaves the bare root.
  eng::SceneObject& root = Node(w, parent, name, pose);
  const glm::vec4 metal = level >= 2 ? palette::kGold : palette::kChain;
  const float step = 0.36f;
  for (int i = 0; i < links; ++i) {
    // Long links turned a quarter about their length in turn, each through the next.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(links - 1)) * step;
    // Links are 0.5 long but only 0.36 apart, so neighbours overlap by 0.14 and seem to pass
    // through each other. Every other link is darker, to keep them distinct.
    Shape(w, root, "Link", MeshKind::Torus, i % 2 ? metal : Shade(metal, 0.85f),
          {{x, 0.0f, 0.0f}, {i % 2 ? 0.0f : 90.0f, 0.0f, 0.0f}, {0.5f, 1.1f, 0.3f}});
  }
  return root;
}

// Adds the shapes straight to the given body with no node between, so calling it twice on one body
// would double the shell.
void CarShell(eng::World& w, eng::SceneObject& body, glm::vec4 paint) {
  // Unlike Shade, this forces alpha to 1, so the sill and spoiler are opaque whatever the paint.
  const glm::vec4 dark{paint.r * 0.7f, paint.g * 0.7f, paint.b * 0.7f, 1.0f};
  Shape(w, body, "Chassis", MeshKind::RoundedBox, paint,
        {{0.0f, 0.72f, -0.1f}, {}, {1.8f, 0.55f, 3.0f}});
  Shape(w, body, "Bonnet", MeshKind::Wedge, paint, {{0.0f, 0.8f, 1.45f}, {}, {1.74f, 0.3f, 0.5f}});
  Shape(w, body, "Sill", MeshKind::Box, dark, {{0.0f, 0.5f, 0.0f}, {}, {1.84f, 0.14f, 2.6f}});
  Shape(w, body, "Cabin", MeshKind::RoundedBox, paint,
        {{0.0f, 1.22f, -0.4f}, {}, {1.45f, 0.55f, 1.5f}});
  Shape(w, body, "Windscreen", MeshKind::Wedge, palette::kGlass,
        {{0.0f, 1.22f, 0.55f}, {}, {1.3f, 0.5f, 0.45f}});
  // The same wedge as the windscreen, turned half round so that it slopes to the rear.
  Shape(w, body, "RearWindow", MeshKind::Wedge, palette::kGlass,
        {{0.0f, 1.22f, -1.32f}, {0.0f, 180.0f, 0.0f}, {1.3f, 0.46f, 0.36f}});
  for (float x : {-0.73f, 0.73f}) {
    // The cabin's side is at 0.725 and the glass reaches 0.75, so the pane shows just outside the
    // paint.
    Shape(w, body, "SideWindow", MeshKind::RoundedBox, palette::kGlass,
          {{x, 1.26f, -0.4f}, {}, {0.04f, 0.34f, 1.2f}});
    Shape(w, body, "Headlight", MeshKind::Cylinder, palette::kHeadlight,
          {{x * 0.8f, 0.78f, 1.44f}, {90.0f, 0.0f, 0.0f}, {0.26f, 0.08f, 0.18f}});
    Shape(w, body, "Taillight", MeshKind::RoundedBox, palette::kTaillight,
          {{x * 0.85f, 0.82f, -1.6f}, {}, {0.34f, 0.14f, 0.06f}});
  }
  // Both stripes rise about 0.015 above the surface they lie on, the chassis top at 0.995 and the
  // roof at 1.495. Moving either surface means moving its stripe too, or it sinks in or floats.
  Shape(w, body, "Stripe", MeshKind::Box, palette::kStripe,
        {{0.0f, 1.0f, 0.3f}, {}, {0.36f, 0.02f, 1.5f}});
  Shape(w, body, "RoofStripe", MeshKind::Box, palette::kStripe,
        {{0.0f, 1.5f, -0.4f}, {}, {0.36f, 0.02f, 1.2f}});
  Shape(w, body, "Bumper", MeshKind::RoundedBox, palette::kTrim,
        {{0.0f, 0.52f, 1.62f}, {}, {1.8f, 0.2f, 0.18f}});
  Shape(w, body, "RearBumper", MeshKind::RoundedBox, palette::kTrim,
        {{0.0f, 0.52f, -1.62f}, {}, {1.8f, 0.2f, 0.18f}});
  Shape(w, body, "Spoiler", MeshKind::Wedge, dark,
        {{0.0f, 1.2f, -1.5f}, {0.0f, 180.0f, 0.0f}, {1.6f, 0.12f, 0.3f}});
}

}  // namespace game::prefab
