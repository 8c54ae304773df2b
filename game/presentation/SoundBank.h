#pragma once

namespace eng {
class AudioMixer;
}

namespace game {

// The game's sound effects by name, for AudioSource::PlayOneShot and AudioSource::clip.
namespace sound {
inline constexpr const char* kTap = "tap";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kBuy = "buy";
inline constexpr const char* kMerge = "merge";
inline constexpr const char* kFit = "fit";
inline constexpr const char* kWallCrack = "wall_crack";
inline constexpr const char* kBomb = "bomb";
inline constexpr const char* kFire = "fire";
inline constexpr const char* kFinish = "finish";
inline constexpr const char* kReward = "reward";
inline constexpr const char* kClick = "click";
// A one-second loop of whole cycles, so it repeats without a seam; pitch follows the car.
inline constexpr const char* kEngine = "engine";
}  // namespace sound

// Synthesises every effect into the mixer on a worker thread (the mixer waits for them when a
// sound is first asked for); at start-up, once.
void AddGameSounds(eng::AudioMixer& mixer);

}  // namespace game
