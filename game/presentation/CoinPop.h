#pragma once

#include "engine/core/Component.h"

namespace game {

// On a money popup: each time it is shown, a coin is heard and flies to the money counter.
class CoinPop : public eng::ComponentOf<CoinPop> {
 public:
  void OnEnable() override;

 private:
  long long createdFrame_ = -1;
};

}  // namespace game
