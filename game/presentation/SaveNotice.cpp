/*
 * Polls the preference store's health each tick and turns a change into a line for the player on
 * the object's Text.
 */
#include "game/presentation/SaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

const char* SaveNotice::Message(eng::PrefStore::Health health) {
  using Health = eng::PrefStore::Health;
  switch (health) {
    case Health::ok:
      return "";
    case Health::full:
      return "Progress is not being saved: the device is full";
    case Health::blocked:
      return "Progress is not being saved: storage is blocked in this browser";
    // A failed write shares the general message below the switch, which also leaves no path
    // without a return value.
    case Health::failed:
      break;
  }
  return "Progress is not being saved: the save cannot be written";
}

void SaveNotice::OnCreate() {
  // Readable over sky, road and sea alike.
  if (auto* text = object().GetComponent<eng::Text>()) {
    text->color = {1.0f, 0.85f, 0.3f, 1.0f};
    text->outlineColor = {0.3f, 0.0f, 0.0f, 1.0f};
  }
}

void SaveNotice::Tick() {
  const eng::PrefStore::Health health = world().store().health();
  // shown_ starts as ok, so nothing is written to the text until health first differs from ok.
  if (health == shown_) return;
  shown_ = health;
  if (auto* text = object().GetComponent<eng::Text>()) text->text = Message(health);
}

}  // namespace game
