/*
 * Builds a fresh material on each call, so changing one sky leaves later defaults as they were.
 */
#include "engine/fx/RenderSettings.h"

namespace eng {

std::shared_ptr<Material> RenderSettings::MakeDefaultSky() {
  auto m = std::make_shared<Material>("Sky");
  m->SetColor("_Color1", {0.53f, 0.75f, 0.95f, 1.0f});
  m->SetColor("_Color2", {0.95f, 0.90f, 0.80f, 1.0f});
  return m;
}

}  // namespace eng
