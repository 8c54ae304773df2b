#include "game/presentation/Flicker.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void Flicker::Reflect(eng::FieldVisitor& v) {
  v("tongues", tongues)("speed", speed)("amount", amount);
}

void Flicker::OnFirstFrame() {
  baseScales_.clear();
  for (const auto& t : tongues)
    baseScales_.push_back(t->transform().localScale());
  // Where on its beat this fire starts, from where it stands.
  const glm::vec3 p = transform().position();
  phase_ = std::fmod(std::fabs(p.x * 3.7f + p.z * 1.3f), 6.2832f);
}

void Flicker::Tick() {
  phase_ += world().time().deltaTime * speed;
  for (size_t i = 0; i < tongues.size() && i < baseScales_.size(); ++i) {
    const float k = phase_ + static_cast<float>(i) * 2.1f;
    // Two beats that never line up read as flicker rather than a pulse.
    const float up = std::sin(k) * 0.6f + std::sin(k * 2.73f + 1.0f) * 0.4f;
    const float sway = std::sin(k * 1.61f + 0.5f);
    const glm::vec3 base = baseScales_[i];
    eng::Transform& t = tongues[i]->transform();
    t.SetLocalScale({base.x * (1.0f - 0.5f * amount * up), base.y * (1.0f + amount * up),
                     base.z * (1.0f - 0.5f * amount * up)});
    t.SetLocalEulerAngles({6.0f * sway, 0.0f, 8.0f * std::sin(k * 1.23f)});
  }
}

}  // namespace game
