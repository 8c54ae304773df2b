#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class Bomber;

// A pooled bomb: breaks walls of its level or below and returns to its launcher after 2 s.
class Bomb : public eng::ComponentOf<Bomb> {
 public:
  eng::Ptr<Bomber> bomber;
  int level = 0;

  static constexpr float kFlightTime = 2.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnEnable() override;
  void OnCollisionEntry(const eng::Collision& collision) override;

  // Back into the launcher's pool.
  void GetInactive();
};

}  // namespace game
