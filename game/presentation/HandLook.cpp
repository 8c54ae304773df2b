/*
 * Sets a hint hand's opacity each late tick and, for a tapping hand, its position and scale too.
 * The first frame records the images of the object and its direct children, their colours and the
 * resting place. Later frames work from those records rather than from the last result, so dips
 * and fades do not build up.
 */
#include "game/presentation/HandLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void HandLook::Reflect(eng::FieldVisitor& v) {
  v("tapping", tapping)("fadeSeconds", fadeSeconds)("tapCycle", tapCycle)("shown", shown_);
}

void HandLook::OnFirstFrame() {
  images_.clear();
  colors_.clear();
  auto take = [this](eng::SceneObject& o) {
    if (auto* image = o.GetComponent<eng::Image>()) {
      images_.push_back(image);
      colors_.push_back(image->color);
    }
  };
  take(object());
  for (eng::Transform* t : transform().children())
    take(t->object());
  if (auto* rect = object().GetComponent<eng::RectTransform>()) home_ = rect->anchoredPosition();
  shown_ = tapping ? 1.0f : 0.0f;
  // Run at once, so a following hand does not start at its authored opacity.
  LateTick();
}

void HandLook::LateTick() {
  // Game time: a paused game holds its hints still.
  const float dt = world().time().deltaTime;
  if (tapping) {
    age_ = std::fmod(age_ + dt, std::max(tapCycle, 0.05f));
    // A quick dip at the start of each cycle, then back up.
    const float k = age_ / tapCycle;
    // Half a sine wave over the first quarter: with tapCycle 0.9 the dip is deepest at 0.1125 s
    // and over by 0.225 s.
    const float press = k < 0.25f ? std::sin(k / 0.25f * 3.14159f) : 0.0f;
    if (auto* rect = object().GetComponent<eng::RectTransform>())
      rect->SetAnchoredPosition(home_ + glm::vec2(0.0f, -18.0f * press));
    transform().SetLocalScale(glm::vec3(1.0f - 0.1f * press, 1.0f - 0.1f * press, 1.0f));
  } else {
    const auto* input = world().GetSystem<eng::Input>();
    const bool held = input && input->pointerHeld();
    const float rate = dt / std::max(fadeSeconds, 1e-3f);
    // A press shows the hand in full at once. After release it fades evenly: with fadeSeconds 0.3,
    // a 0.03 s frame takes off 0.1.
    shown_ = held ? 1.0f : std::max(shown_ - rate, 0.0f);
  }
  for (size_t i = 0; i < images_.size(); ++i)
    images_[i]->color = {colors_[i].r, colors_[i].g, colors_[i].b, colors_[i].a * shown_};
}

}  // namespace game
