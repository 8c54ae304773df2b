/*
 * Plays the feedback for game cues and for input. A cue is looked up in one table, sends its pulse
 * through the world's haptics, then goes to the scene's Juice for sound and burst. Bursts are a
 * ring of pooled objects: starting one resets its age, and Tick animates it until it is switched
 * off. Button clicks and the reward chime arrive through handlers added at start-up and removed on
 * destruction, while LateTick follows the pressed button to shrink and restore it.
 */
#include "game/presentation/Juice.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/AudioMixer.h"
#include "engine/fx/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SavedState.h"
#include "game/presentation/SoundBank.h"
#include "game/services/AdService.h"
#include "game/services/Haptics.h"

namespace game {
namespace {

// Add and Remove must be given the same name, so that each handler added here can be found again
// on destruction.
constexpr const char* kHandler = "Juice";

struct CueLook {
  const char* sound;
  float volume;
  float pulse;      // haptic intensity; 0 for none
  float sharpness;  // of the pulse
  bool burst;
  glm::vec4 color;
};

// Rows are picked by the cue's number, so they must stay in JuiceCue's order: merge is 2 and takes
// the third row. The clamp sends a value outside the enum to the first or last row.
const CueLook& LookOf(JuiceCue cue) {
  static const CueLook looks[] = {
      {sound::kBuy, 0.9f, 0.0f, 0.0f, false, {}},
      {sound::kCoin, 0.5f, 0.0f, 0.0f, false, {}},
      {sound::kMerge, 1.0f, 0.6f, 0.8f, true, {1.0f, 0.9f, 0.4f, 1.0f}},
      {sound::kFit, 1.0f, 0.9f, 0.5f, true, {0.5f, 1.0f, 0.6f, 1.0f}},
      {sound::kWallCrack, 0.9f, 0.8f, 0.3f, false, {}},
      {sound::kBomb, 1.0f, 1.0f, 0.2f, false, {}},
      {sound::kFire, 0.7f, 0.0f, 0.0f, false, {}},
      // The finish already has its pulse from the level's success.
      {sound::kFinish, 1.0f, 0.0f, 0.0f, false, {}},
  };
  return looks[std::clamp(static_cast<int>(cue), 0, static_cast<int>(std::size(looks)) - 1)];
}

}  // namespace

void Juice::Reflect(eng::FieldVisitor& v) {
  v("speaker", speaker)("bursts", bursts)("burstSeconds", burstSeconds)("pressedScale",
                                                                        pressedScale);
}

void Juice::Cue(eng::World& world, JuiceCue cue, glm::vec3 where) {
  const CueLook& look = LookOf(cue);
  if (look.pulse > 0.0f) {
    if (auto* haptics = world.GetSystem<Haptics>()) haptics->Transient(look.pulse, look.sharpness);
  }
  if (Juice* juice = world.FindObjectOfType<Juice>()) juice->Play(cue, where);
}

void Juice::ApplySoundSetting(eng::World& world) {
  if (auto* mixer = world.GetSystem<eng::AudioMixer>())
    mixer->muted = Read(world.store(), saved::soundOn) == 0;
}

void Juice::Play(JuiceCue cue, glm::vec3 where) {
  const CueLook& look = LookOf(cue);
  if (speaker) speaker->PlayOneShot(look.sound, look.volume);
  if (look.burst) Burst(where, look.color);
}

void Juice::Burst(glm::vec3 where, glm::vec4 color) {
  if (bursts.empty()) return;
  // Taking turns means that when every burst is still playing, the one started longest ago is
  // restarted.
  nextBurst_ = (nextBurst_ + 1) % bursts.size();
  eng::SceneObject& b = *bursts[nextBurst_];
  b.transform().SetPosition(where);
  b.SetActive(true);
  burstState_[nextBurst_] = {0.0f, color};
}

void Juice::OnCreate() {
  ApplySoundSetting(world());
  // One state per burst, under the same index, so the list must be filled before this and not grow
  // later. The huge starting age makes Tick skip a burst until it is first used.
  burstState_.assign(bursts.size(), Active{});
  if (auto* ads = world().GetSystem<AdService>()) {
    ads->rewardedVideoShown.Add(*this, kHandler, [this] {
      if (speaker) speaker->PlayOneShot(sound::kReward);
    });
  }
}

void Juice::OnFirstFrame() {
  // Every button of the scene and of the kept panels clicks; the click may have been the
  // sound setting, so it is read again.
  for (eng::Button* b : world().FindObjectsOfType<eng::Button>(true)) {
    // Only buttons that exist by now get the handler; one created later does not click through
    // here.
    b->onClick.Add(*this, kHandler, [this] {
      ApplySoundSetting(world());
      if (speaker) speaker->PlayOneShot(sound::kClick);
    });
  }
}

void Juice::Tick() {
  const auto* input = world().GetSystem<eng::Input>();
  const auto* ui = world().GetSystem<eng::Interface>();
  // Presses over the interface are left out, so a button does not sound both a tap and a click.
  if (input && input->pointerWentDown() && speaker &&
      !(ui && ui->IsOverElement(input->pointerPosition()))) {
    speaker->PlayOneShot(sound::kTap, 0.6f);
  }
  const float dt = world().time().deltaTime;
  for (size_t i = 0; i < bursts.size() && i < burstState_.size(); ++i) {
    Active& a = burstState_[i];
    if (a.age > burstSeconds) continue;
    a.age += dt;
    eng::SceneObject& b = *bursts[i];
    // This is reached once per burst: the next frame's age check skips it before it gets here.
    if (a.age > burstSeconds) {
      b.SetActive(false);
      continue;
    }
    // Grows fast, then fades while it keeps growing a little.
    const float k = a.age / burstSeconds;
    // Cubic ease-out: halfway through, grow is already 0.875, so a 300 base is about 326 wide, on
    // its way from 90 to 360, while the alpha has dropped to half.
    const float grow = 1.0f - (1.0f - k) * (1.0f - k) * (1.0f - k);
    for (eng::Transform* t : b.transform().children()) {
      auto* image = t->object().GetComponent<eng::Image>();
      auto* rect = t->object().GetComponent<eng::RectTransform>();
      if (!image || !rect) continue;
      const float base = t->object().name() == "Glow" ? 420.0f : 300.0f;
      rect->sizeDelta = glm::vec2(base * (0.3f + 0.9f * grow));
      image->color = {a.color.r, a.color.g, a.color.b, a.color.a * (1.0f - k)};
    }
  }
}

void Juice::LateTick() {
  const auto* ui = world().GetSystem<eng::Interface>();
  eng::Button* now = ui ? ui->pressedButton() : nullptr;
  if (now == pressed_.get()) return;
  // The old button must get its scale back before the new one's is saved, because pressedFrom_ has
  // room for only one.
  Release();
  if (now) {
    pressed_ = now;
    pressedFrom_ = now->transform().localScale();
    now->transform().SetLocalScale(pressedFrom_ * pressedScale);
  }
}

void Juice::Release() {
  if (pressed_) pressed_->transform().SetLocalScale(pressedFrom_);
  pressed_ = nullptr;
}

// Buttons of kept panels can outlive this object, so a held one is given its scale back, and the
// handlers, which capture this, are taken off.
void Juice::OnDestroyed() {
  Release();
  if (auto* ads = world().GetSystem<AdService>()) ads->rewardedVideoShown.Remove(*this, kHandler);
  for (eng::Button* b : world().FindObjectsOfType<eng::Button>(true))
    b->onClick.Remove(*this, kHandler);
}

}  // namespace game
