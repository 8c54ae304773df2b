/*
 * Lists the zone's two sky colours for the field visitor.
 */
#include "game/presentation/SceneVisualSettings.h"

namespace game {

void SceneVisualSettings::Reflect(eng::FieldVisitor& v) {
  v("skyboxColor2", skyboxColor2)("skyboxColor1", skyboxColor1);
}

}  // namespace game
