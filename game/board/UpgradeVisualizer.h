#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

// The popup for a car part upgrade; silent for the first three calls of a scene, which are
// the car's own restore at scene start.
class UpgradeVisualizer : public eng::ComponentOf<UpgradeVisualizer> {
 public:
  eng::Ptr<eng::Text> reachedLevelText;
  eng::Ptr<eng::Text> previousLevelText;
  eng::Ptr<eng::SceneObject> nitroUI;
  eng::Ptr<eng::SceneObject> wheelUI;
  eng::Ptr<eng::SceneObject> rollerUI;
  eng::Ptr<eng::SceneObject> engineUI;
  float duration = 0.0f;

  static constexpr int kSilentCalls = 3;
  static constexpr float kDefaultDuration = 3.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void Visualize(int reachedLevel, const std::string& type);
  void GetUp();

 private:
  int visualisenumber = 0;
};

}  // namespace game
