#include "game/rivals/FakePlayerss.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/services/RemoteSettings.h"

namespace game {

void FakePlayerss::Reflect(eng::FieldVisitor& v) {
  v("active", active);
}

void FakePlayerss::OnCreate() {
  const RemoteSettings* remote = world().GetSystem<RemoteSettings>();
  active = remote ? remote->Get(remote::competitionEnabled) : false;
  // Hidden before any first-frame hook, so none of the players ever starts.
  if (!active) object().SetActive(false);
}

}  // namespace game
