#include "game/board/DockScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/board/Upgrader.h"
#include "game/flow/SavedState.h"

namespace game {

void DockScript::Reflect(eng::FieldVisitor& v) {
  v("upgrader", upgrader)("isEmpty", isEmpty)("dockNumber", dockNumber)("dockNumber2", dockNumber2);
}

void DockScript::GetUpgrader() {
  const int level = Read(world().store(), saved::dockLevel, dockNumber);
  if (level == 0) return;
  eng::SceneObject& copy = world().Instantiate(*upgrader, transform().position(),
                                               upgrader->transform().rotation(), &object());
  isEmpty = false;
  copy.transform().SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
  Upgrader& u = eng::Deref(copy.GetComponent<Upgrader>(), "Upgrader on the dock's template");
  u.targetDock = &object();
  // Other strings keep the template's kind, so the upgrader chooses one when it starts.
  const UpgraderType kind =
      UpgraderTypeFromString(Read(world().store(), saved::dockType, dockNumber2));
  if (kind != UpgraderType::none) u.upgraderType = kind;
  // A digger or chain tops out below the dock's range; the board saves the mended level back.
  u.level = std::min(level, MaxLevel(u.upgraderType));
  if (u.level != level) {
    eng::Log::Write("saved " + dockNumber + " " + std::to_string(level) + " is past the " +
                    Kind(u.upgraderType).typeString + " top level, read as " +
                    std::to_string(u.level));
  }
}

void DockScript::SaveUpgrader(int level, const std::string& typeString) {
  Write(world().store(), saved::dockLevel, dockNumber, level);
  Write(world().store(), saved::dockType, dockNumber2, typeString);
}

}  // namespace game
