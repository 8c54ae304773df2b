#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class PostProcess;
}

namespace game {

// A blur marker: the main camera's depth of field is on while a marker is shown. All markers
// share the one effect, so hiding any of them switches it off.
class GetBlur : public eng::ComponentOf<GetBlur> {
 public:
  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SwitchOn();

  eng::Ptr<eng::PostProcess> m_Volume;
};

}  // namespace game
