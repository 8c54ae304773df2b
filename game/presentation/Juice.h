#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class AudioSource;
class Button;
class SceneObject;
class World;
}  // namespace eng

namespace game {

// The moments of play that are seen, heard and felt.
enum class JuiceCue { buy, coin, merge, fit, wallCrack, bomb, fire, finish };

// A scene's feedback: the sound of each cue through its speaker, a haptic pulse on the big
// ones, a sparkle burst where merges and fits happen, a tap on the track, a click and a
// press-down on every button, the reward chime; and the player's sound setting on the mixer.
// The game's components call Cue in one line; a scene without a Juice only gets the pulses.
class Juice : public eng::ComponentOf<Juice> {
 public:
  eng::Ptr<eng::AudioSource> speaker;
  // Pooled sparkle bursts (an object with Images), shown in turn.
  eng::List<eng::Ptr<eng::SceneObject>> bursts;
  float burstSeconds = 0.45f;
  // The scale a held button shrinks to.
  float pressedScale = 0.92f;

  void Reflect(eng::FieldVisitor& v) override;

  static void Cue(eng::World& world, JuiceCue cue, glm::vec3 where = glm::vec3(0.0f));
  // Applies the saved "soundOn" to the mixer.
  static void ApplySoundSetting(eng::World& world);

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void LateTick() override;
  void OnDestroyed() override;

 private:
  void Play(JuiceCue cue, glm::vec3 where);
  void Burst(glm::vec3 where, glm::vec4 color);
  void Release();

  struct Active {
    float age = 1e9f;
    glm::vec4 color{1.0f};
  };
  std::vector<Active> burstState_;
  size_t nextBurst_ = 0;
  eng::Ptr<eng::Button> pressed_;
  glm::vec3 pressedFrom_{1.0f};
};

}  // namespace game
