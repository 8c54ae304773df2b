#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/fx/MeshRenderer.h"

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game::prefab {

// Where a shape sits in its parent: position, Euler angles in degrees, scale.
struct Pose {
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
};

// A child object that draws a unit mesh in one colour.
eng::SceneObject& Shape(eng::World& world, eng::SceneObject& parent, const std::string& name,
                        eng::MeshKind mesh, glm::vec4 color, const Pose& pose);
// A soft round blob on a plane facing the pose's up: a shadow on the ground, a glow.
eng::SceneObject& Blob(eng::World& world, eng::SceneObject& parent, const std::string& name,
                       glm::vec4 color, const Pose& pose);
// An empty child object at a pose.
eng::SceneObject& Node(eng::World& world, eng::SceneObject& parent, const std::string& name,
                       const Pose& pose = {}, bool active = true);

}  // namespace game::prefab
