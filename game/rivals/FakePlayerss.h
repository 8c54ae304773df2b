#pragma once

#include "engine/core/Component.h"

namespace game {

// The row of simulated online players, shown only when the remote setting allows it.
class FakePlayerss : public eng::ComponentOf<FakePlayerss> {
 public:
  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;

  bool isActive() const { return active; }

 private:
  bool active = false;
};

}  // namespace game
