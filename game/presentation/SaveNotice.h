#pragma once

#include "engine/core/Component.h"
#include "engine/store/PrefStore.h"

namespace game {

// One line of text, on its object's Text, while the game's progress is not being saved, saying
// why; empty again once a save works. It reads the store's health every frame and touches the
// text only when that changes.
class SaveNotice : public eng::ComponentOf<SaveNotice> {
 public:
  // What the player reads for `health`; "" for ok.
  static const char* Message(eng::PrefStore::Health health);

  void OnCreate() override;
  void Tick() override;

 private:
  eng::PrefStore::Health shown_ = eng::PrefStore::Health::ok;
};

}  // namespace game
