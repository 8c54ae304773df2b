#include "game/car/NitroController.h"

#include "engine/fx/ParticleSystem.h"

namespace game {

void NitroController::Reflect(eng::FieldVisitor& v) {
  v("nitros", nitros)("minimized", minimized);
}

void NitroController::OnFirstFrame() {
  SetMin();
}

void NitroController::SetMin() {
  if (minimized) return;
  for (auto& ps : nitros) {
    // A random start speed between the halved bounds, so doubling them restores the scene's.
    ps->startSpeed = eng::MinMaxFloat::Range(ps->startSpeed.min / 2.0f, ps->startSpeed.max / 2.0f);
  }
  minimized = true;
}

void NitroController::SetMax() {
  if (!minimized) return;
  for (auto& ps : nitros) {
    ps->startSpeed.min *= 2.0f;
    ps->startSpeed.max *= 2.0f;
  }
  minimized = false;
}

}  // namespace game
