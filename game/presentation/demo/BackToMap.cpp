#include "game/presentation/demo/BackToMap.h"

#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void BackToMap::Tick() {
  if (eng::Deref(world().GetSystem<eng::Input>(), "Input").GetKeyUp(eng::Key::Escape)) Leave();
}

void BackToMap::Leave() {
  // The slow-motion toggle stays behind with the demo, so the game goes on at normal speed.
  world().time().timeScale = 1.0f;
  world().LoadScene(kMapScene);
}

}  // namespace game
