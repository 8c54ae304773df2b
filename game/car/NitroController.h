#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class ParticleSystem;
}

namespace game {

// The flames of one nitro model: the scene's speeds are the strong setting.
class NitroController : public eng::ComponentOf<NitroController> {
 public:
  eng::List<eng::Ptr<eng::ParticleSystem>> nitros;
  bool minimized = false;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void SetMin();
  void SetMax();
};

}  // namespace game
