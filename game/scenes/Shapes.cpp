/*
 * Helpers that build a scene tree from posed child objects: Shape adds a coloured mesh to a Node,
 * and Blob puts a texture on a Shape.
 */
#include "game/scenes/Shapes.h"

#include "engine/core/World.h"

namespace game::prefab {

// The pose is relative to the parent. Passing active as false lets a caller add components and set
// their fields before it switches the object on.
eng::SceneObject& Node(eng::World& world, eng::SceneObject& parent, const std::string& name,
                       const Pose& pose, bool active) {
  eng::SceneObject& o = world.CreateObject(name, &parent);
  o.transform().SetLocalPosition(pose.position);
  o.transform().SetLocalEulerAngles(pose.euler);
  o.transform().SetLocalScale(pose.scale);
  o.SetActive(active);
  return o;
}

eng::SceneObject& Shape(eng::World& world, eng::SceneObject& parent, const std::string& name,
                        eng::MeshKind mesh, glm::vec4 color, const Pose& pose) {
  eng::SceneObject& o = Node(world, parent, name, pose);
  auto& renderer = o.AddComponent<eng::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.material().SetColor(color);
  return o;
}

eng::SceneObject& Blob(eng::World& world, eng::SceneObject& parent, const std::string& name,
                       glm::vec4 color, const Pose& pose) {
  eng::SceneObject& o = Shape(world, parent, name, eng::MeshKind::Plane, color, pose);
  // Shape has just added the renderer, so this lookup finds one.
  o.GetComponent<eng::MeshRenderer>()->material().SetTexture("_MainTex", "blob");
  return o;
}

}  // namespace game::prefab
