#include "game/presentation/ZoneBlur.h"

#include "engine/core/SceneObject.h"
#include "game/presentation/SceneVisualSettings.h"
#include "game/presentation/SceneVisuals.h"

namespace game {

void ZoneBlur::Reflect(eng::FieldVisitor& v) {
  v("probe", probe)("zones", zones)("markers", markers);
}

void ZoneBlur::Tick() {
  const SceneVisualSettings* now = probe->settings.get();
  if (applied_ && applied_.get() == now) return;
  applied_ = probe->settings;
  // Hidden first: every marker drives the one effect, and hiding any of them switches it off.
  for (size_t i = 0; i < markers.size() && i < zones.size(); ++i) {
    if (markers[i] && zones[i].get() != now) markers[i]->SetActive(false);
  }
  for (size_t i = 0; i < markers.size() && i < zones.size(); ++i) {
    if (markers[i] && zones[i].get() == now) markers[i]->SetActive(true);
  }
}

}  // namespace game
