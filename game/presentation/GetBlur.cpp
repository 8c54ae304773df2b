#include "game/presentation/GetBlur.h"

#include "engine/camera/Camera.h"
#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/PostProcess.h"

namespace game {

void GetBlur::Reflect(eng::FieldVisitor& v) {
  v("m_Volume", m_Volume);
}

void GetBlur::OnFirstFrame() {
  SwitchOn();
}

void GetBlur::OnEnable() {
  SwitchOn();
}

void GetBlur::OnDisable() {
  // At a scene change the camera may go first; a blur with no camera left has nothing to switch.
  if (eng::PostProcess* volume = m_Volume.get()) volume->depthOfField().enabled = false;
}

void GetBlur::SwitchOn() {
  eng::Camera& main = eng::Deref(eng::Camera::Main(world()), "main camera");
  m_Volume = main.object().GetComponent<eng::PostProcess>();
  // The effect is reached through the checked reference each time, never kept as a raw
  // pointer into a camera that a scene change may destroy.
  m_Volume->depthOfField().enabled = true;
}

}  // namespace game
