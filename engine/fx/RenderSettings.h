#pragma once

#include <memory>

#include "engine/core/FrameSystem.h"
#include "engine/fx/Material.h"

namespace eng {

// Scene-wide drawing settings: the sky material, a two-colour gradient with the colour
// properties "_Color1" and "_Color2". Each scene starts from the default sky; its builder may
// set its own.
class RenderSettings : public FrameSystem {
 public:
  RenderSettings() { ResetSky(); }

  Material& sky() {
    if (!skybox) ResetSky();
    return *skybox;
  }
  void SetSky(std::shared_ptr<Material> m) { skybox = m ? std::move(m) : MakeDefaultSky(); }
  void ResetSky() { skybox = MakeDefaultSky(); }
  static std::shared_ptr<Material> MakeDefaultSky();

  void SceneUnloading(World&) override { ResetSky(); }

  std::shared_ptr<Material> skybox;
};

}  // namespace eng
