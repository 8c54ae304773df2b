#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/AudioMixer.h"
#include "engine/fx/AudioSource.h"
#include "engine/fx/Synth.h"
#include "engine/store/MemoryStore.h"

namespace {

constexpr int kRate = eng::AudioMixer::kSampleRate;

// A world with a mixer whose output is recorded, at 100 frames a second (441 samples each).
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    mixer = &world.AddSystem(std::make_unique<eng::AudioMixer>());
    mixer->masterVolume = 1.0f;
    mixer->sink = [this](const int16_t* s, int n) { out.insert(out.end(), s, s + n); };
    eng::AudioClip flat;
    flat.samples.assign(kRate / 10, 0.25f);  // 0.1 s at a quarter level
    mixer->AddClip("flat", flat);
  }
  void Frames(int n, float dt = 0.01f) {
    for (int i = 0; i < n; ++i)
      world.Frame(dt);
  }
  eng::AudioSource& Source(const std::string& clip) {
    auto& s = world.CreateObject("Speaker").AddComponent<eng::AudioSource>();
    s.clip = clip;
    s.Play();
    return s;
  }
  // The mean level of out[from, to) from 0 to 1.
  double Level(size_t from, size_t to) const {
    double sum = 0.0;
    for (size_t i = from; i < to && i < out.size(); ++i)
      sum += std::fabs(out[i]) / 32767.0;
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
  }

  eng::MemoryStore store;
  eng::World world{store};
  eng::AudioMixer* mixer = nullptr;
  std::vector<int16_t> out;
};

TEST_F(AudioTest, EachFrameMixesItsOwnTimeAndASourceSoundsForItsClip) {
  eng::AudioSource& s = Source("flat");
  EXPECT_NEAR(s.clipLength, 0.1f, 1e-4f);
  Frames(20);
  ASSERT_EQ(out.size(), 20u * 441u);
  EXPECT_NEAR(Level(0, 4410), std::tanh(0.25), 0.01);  // the clip's first 0.1 s
  EXPECT_EQ(Level(4410 + 2, out.size()), 0.0);         // then silence
  EXPECT_FALSE(s.isPlaying());

  // A frame time that is no whole number of samples carries its remainder.
  out.clear();
  Frames(3, 1.0f / 60.0f);
  EXPECT_EQ(out.size(), 2205u);  // 3 x 735
  Frames(1, 1.0f / 7.0f);
  Frames(1, 1.0f / 7.0f);
  EXPECT_EQ(out.size(), 2205u + 12600u);
}

TEST_F(AudioTest, ClipsMadeInTheBackgroundAreThereForTheFirstThatAsks) {
  mixer->AddClipsLater(eng::InBackground([] {
    eng::AudioClip loud;
    loud.samples.assign(kRate / 10, 0.5f);
    eng::AudioClip replaced;
    replaced.samples.assign(kRate, 0.1f);
    // A later clip of a name replaces the earlier, as AddClip in turn would.
    return eng::AudioMixer::NamedClips{{"loud", loud}, {"flat", replaced}};
  }));
  const int flat = mixer->ClipId("flat");
  EXPECT_EQ(flat, 0);
  EXPECT_FLOAT_EQ(mixer->ClipSeconds(flat), 1.0f);
  eng::AudioSource& s = Source("loud");
  EXPECT_NEAR(s.clipLength, 0.1f, 1e-4f);
  Frames(5);
  EXPECT_NEAR(Level(0, 2205), std::tanh(0.5), 0.01);
}

TEST_F(AudioTest, VolumePitchLoopAndMuteShapeTheOutput) {
  eng::AudioSource& s = Source("flat");
  s.Stop();
  s.volume = 0.5f;
  s.pitch = 2.0f;
  s.Play();
  Frames(10);
  EXPECT_NEAR(Level(0, 2205), std::tanh(0.125), 0.01);
  EXPECT_EQ(Level(2205 + 2, 4410), 0.0);  // twice as fast: over in 0.05 s

  out.clear();
  s.loop = true;
  s.pitch = 1.0f;
  s.Play();
  Frames(30);
  EXPECT_NEAR(Level(0, out.size()), std::tanh(0.125), 0.01);  // round and round
  s.volume = 1.0f;  // reaches the playing sound at the next frame
  out.clear();
  Frames(2);
  EXPECT_NEAR(Level(441, 882), std::tanh(0.25), 0.01);

  mixer->muted = true;
  out.clear();
  Frames(5);
  EXPECT_EQ(Level(0, out.size()), 0.0);
  EXPECT_EQ(mixer->playingCount(), 1);  // silent, still running
  mixer->muted = false;
  s.SetEnabled(false);
  out.clear();
  Frames(5);
  EXPECT_EQ(Level(0, out.size()), 0.0);
  EXPECT_EQ(mixer->playingCount(), 0);
}

TEST_F(AudioTest, OneShotsOverlapAndABurstNeverStealsALoop) {
  eng::AudioSource& hum = Source("flat");
  hum.loop = true;
  hum.volume = 0.1f;
  hum.Play();
  eng::AudioSource& fx = Source("");
  fx.PlayOneShot("flat");
  fx.PlayOneShot("flat", 0.5f);
  Frames(1);
  EXPECT_NEAR(Level(0, 441), std::tanh(0.25 * 1.6), 0.01);

  for (int i = 0; i < 3 * eng::AudioMixer::kVoices; ++i)
    fx.PlayOneShot("flat");
  EXPECT_EQ(mixer->playingCount(), eng::AudioMixer::kVoices);
  Frames(15);
  EXPECT_TRUE(hum.isPlaying());
  EXPECT_EQ(mixer->playingCount(), 1);  // the one-shots are over, the hum is not

  // Bad input is silent, not a crash.
  fx.PlayOneShot("no such sound");
  fx.volume = -3.0f;
  fx.pitch = 0.0f;
  fx.PlayOneShot("flat");
  world.Frame(50.0f);  // one block at most
  EXPECT_LE(mixer->lastBlockSize(), eng::AudioMixer::kMaxBlock);
}

TEST_F(AudioTest, WithoutASinkSoundsEndWhenTheyWouldHaveBeenHeardToEnd) {
  // The frame in which a sound at an odd pitch stops, heard and unheard.
  auto framesPlayed = [this] {
    eng::AudioSource& s = Source("flat");
    s.Stop();
    s.pitch = 0.37f;
    s.Play();
    // Counted by the mixer's own voice, not the source's clock.
    int frames = 0;
    for (; mixer->playingCount() > 0 && frames < 1000; ++frames)
      Frames(1, 1.0f / 60.0f);
    EXPECT_FALSE(s.isPlaying());
    return frames;
  };
  const int heard = framesPlayed();
  mixer->sink = nullptr;
  EXPECT_EQ(framesPlayed(), heard);
  EXPECT_NEAR(heard, 0.1 / 0.37 * 60.0, 1.0);
  EXPECT_EQ(mixer->lastBlockSize(), 0);
}

TEST(SynthTest, TonesAreSeededShapedAndFaded) {
  eng::AudioClip a, b;
  eng::Tone noise{eng::Wave::Noise, 0, 0, 0.2f, 0.0f, 0.05f, 0.8f};
  eng::Synth(7).Add(a, noise);
  eng::Synth(7).Add(b, noise);
  EXPECT_EQ(a.samples, b.samples);  // the same seed, the same sound
  EXPECT_NEAR(a.seconds(), 0.2f, 1e-3f);

  eng::AudioClip beep;
  eng::Synth().Add(beep, {eng::Wave::Sine, 1000, 1000, 0.3f, 0.01f, 0.1f, 1.0f}, 0.1f);
  ASSERT_EQ(beep.samples.size(), static_cast<size_t>(0.4f * kRate));
  auto peak = [&](float from, float to) {
    float p = 0.0f;
    for (auto i = static_cast<size_t>(from * kRate); i < static_cast<size_t>(to * kRate); ++i)
      p = std::max(p, std::fabs(beep.samples[i]));
    return p;
  };
  EXPECT_EQ(peak(0.0f, 0.1f), 0.0f);  // starts where it was put
  EXPECT_GT(peak(0.1f, 0.13f), 0.9f);
  EXPECT_NEAR(peak(0.2f, 0.22f), 1.0f / 3.0f, 0.05f);  // a third after one decay time
  eng::Synth::Fade(beep, 0.05f);
  EXPECT_EQ(beep.samples.back(), 0.0f);
}

}  // namespace
