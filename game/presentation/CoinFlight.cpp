/*
 * Flies pooled coins from a world point to a counter on screen and makes the counter's number
 * climb instead of jump. Launch starts the next coin in the ring; LateTick moves the coins in
 * flight and then handles the text. That text has another writer as well, so written_ remembers
 * the string last seen or set here, and a difference from it means a new balance has arrived.
 */
#include "game/presentation/CoinFlight.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

void CoinFlight::Reflect(eng::FieldVisitor& v) {
  v("counter", counter)("coins", coins)("flightSeconds", flightSeconds)("tickSeconds", tickSeconds);
}

void CoinFlight::OnFirstFrame() {
  flights_.assign(coins.size(), Flight{});
  for (const auto& c : coins)
    c->SetActive(false);
}

void CoinFlight::Launch(glm::vec3 worldFrom) {
  // Refuses to launch until OnFirstFrame has made one flight record per coin.
  if (coins.empty() || flights_.size() != coins.size()) return;
  eng::Camera* cam = eng::Camera::Main(world());
  if (!cam) return;
  const glm::vec3 screen = cam->WorldToScreenPoint(worldFrom);
  if (screen.z <= 0.0f) return;  // behind the camera
  // Coins are taken in turn, so when all are in the air the next one is pulled back and starts
  // again from the new point.
  next_ = (next_ + 1) % coins.size();
  flights_[next_] = {0.0f, glm::vec2(screen)};
  coins[next_]->SetActive(true);
}

int CoinFlight::flying() const {
  return static_cast<int>(std::count_if(flights_.begin(), flights_.end(),
                                        [this](const Flight& f) { return f.age < flightSeconds; }));
}

void CoinFlight::LateTick() {
  const float dt = world().time().deltaTime;
  const glm::vec2 to = counter ? glm::vec2(counter->transform().position()) : glm::vec2(0.0f);
  for (size_t i = 0; i < flights_.size() && i < coins.size(); ++i) {
    Flight& f = flights_[i];
    if (f.age >= flightSeconds) continue;
    f.age += dt;
    eng::SceneObject& coin = *coins[i];
    if (f.age >= flightSeconds) {
      coin.SetActive(false);
      continue;
    }
    // Out and up first, then a quickening dive into the counter.
    const float k = f.age / flightSeconds;
    const float ease = k * k;
    // At k = 0.5 a coin has covered a quarter of the way and rides 120 units above the straight
    // line; the lift is about zero at both ends.
    const glm::vec2 p =
        f.from + (to - f.from) * ease + glm::vec2(0.0f, 120.0f * std::sin(k * 3.14159f));
    coin.transform().SetPosition({p.x, p.y, 0.0f});
    const float s = 1.0f - 0.4f * k;
    coin.transform().SetLocalScale({s, s, 1.0f});
  }

  if (!counter) return;
  // The balance is what the car last wrote; ours is only the count on its way there.
  if (counter->text != written_) {
    double value = 0.0;
    const std::string& t = counter->text;
#ifdef __EMSCRIPTEN__
    // The browser's libc++ has no floating-point from_chars.
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    if (end == t.c_str()) return;  // not a number: leave the text alone
#else
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (r.ec != std::errc()) return;  // not a number: leave the text alone
#endif
    const bool first = written_.empty();
    target_ = value;
    // The first value and any drop are taken over at once; only a rise is counted up.
    if (first || target_ < shown_) shown_ = target_;
    written_ = t;
  }
  if (shown_ >= target_) return;
  const double before = std::floor(shown_);
  // The speed follows the remaining gap: 100 to go with tickSeconds at 0.5 gives 600 a second. The
  // minimum of 20 lets the count finish instead of slowing forever, and 0.05 guards the division
  // against zero.
  const double rate = std::max((target_ - shown_) / std::max(tickSeconds, 0.05f) * 3.0, 20.0);
  shown_ = std::min(shown_ + rate * dt, target_);
  // The text is rewritten only when its whole number changes or the target is reached. written_ is
  // updated with it, or the next tick would take this text for a new balance.
  if (std::floor(shown_) != before || shown_ >= target_) {
    counter->text = std::to_string(static_cast<long long>(std::floor(shown_)));
    written_ = counter->text;
  }
}

}  // namespace game
