#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class FrameStageHistory;
class SceneObject;
class World;

// The inspector's ImGui windows. Edits made in them wait for the next frame's start, so no
// hook runs in the middle of drawing; like set-field they are not input, and a recording
// does not keep them.
class InspectorPanels {
 public:
  void Draw(World& world, const FrameStageHistory& frames);
  void ApplyEdits(World& world);
  // What the time scale field takes on Enter; one outside 0 to kMaxTimeScale is refused.
  void EditTimeScale(float scale) { timeScale_ = scale; }

 private:
  struct Edit {
    uint64_t object = 0;
    std::string component;  // empty: the object's active flag
    std::string field;      // empty: the component's enabled flag
    nlohmann::json value;
  };

  void SceneTab(World& world);
  void Tree(SceneObject& object);
  void Components(World& world);
  void StoreTab(World& world);
  void FrameTab(const FrameStageHistory& frames);

  uint64_t selected_ = 0;
  std::vector<Edit> edits_;
  std::optional<float> timeScale_;
};

}  // namespace eng
