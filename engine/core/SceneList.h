#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class World;

// The build list: scenes by build index, each made by a builder function.
struct SceneEntry {
  std::string name;
  std::function<void(World&)> build;
};

using SceneList = std::vector<SceneEntry>;

}  // namespace eng
