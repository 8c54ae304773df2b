#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/render/GameRun.h"

namespace {

// A scripted windowed run records its mix through SDL's disk driver: a buy, a fit and a merge
// each sound at their frames, and with the sound setting off the recording is silent.
class SoundRecordingTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  static constexpr int kPerFrame = kRate / 60;  // the script's fixed frame time

  void SetUp() override {
    // One directory per run, so two builds testing at once never share a recording.
    dir = gamerun::fs::temp_directory_path() /
          ("tapdrive-sound-recording-" + std::to_string(::getpid()));
    gamerun::fs::remove_all(dir);
    gamerun::fs::create_directories(dir);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    if (!HasFailure()) gamerun::fs::remove_all(dir);
  }

  // Runs the script offscreen, small so it draws fast; the recording's samples.
  std::vector<int16_t> Record(const std::string& name, const std::string& script) {
    const auto raw = dir / (name + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // The disk driver takes sound as fast as the game makes it.
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const gamerun::Result r =
        gamerun::Run("--width 270 --height 480 --data-dir " + (dir / name).string() + " --script " +
                         gamerun::Write(dir / (name + ".txt"), script),
                     true);
    if (r.code == gamerun::kNoWindow) skipped = r.output;
    EXPECT_EQ(r.code, skipped.empty() ? 0 : gamerun::kNoWindow) << r.output;
    std::ifstream f(raw, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s;
    while (f.read(reinterpret_cast<char*>(&s), sizeof s))
      samples.push_back(s);
    return samples;
  }
  static double Rms(const std::vector<int16_t>& s, double from, double seconds) {
    const auto a = static_cast<size_t>(std::max(from, 0.0) * kRate);
    const size_t b = std::min(s.size(), a + static_cast<size_t>(seconds * kRate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i)
      sum += static_cast<double>(s[i]) * s[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) / 32767.0 : 0.0;
  }

  gamerun::fs::path dir;
  std::string skipped;
};

// A drag is 17 frames: the press, 12 moving, 3 held, the release, when the fit or merge
// happens. Frames are counted from the run's first; each is kPerFrame samples of the file.
const std::string kScript =
    "seconds 1.6\n"
    "board-buy\n"  // sounds in frame 96
    "frames 90\n"
    "board-drag Board/Dock2 Track/Car\n"  // frames 186 to 202: the fit in 202
    "frames 90\n"
    "call-car SetMoney 20000\n"
    "board-buy\nframes 1\nboard-buy\nframes 1\nboard-buy\n"  // frames 293 to 295
    "frames 90\n"
    "board-drag Board/Dock1 Board/Dock5\n"  // frames 385 to 401: the rollers merge in 401
    "frames 90\n";

TEST_F(SoundRecordingTest, BuyFitAndMergeSoundAtTheirFramesAndSoundOffIsSilent) {
  const std::vector<int16_t> on = Record("on", kScript);
  if (!skipped.empty()) GTEST_SKIP() << "no OpenGL context here: " << skipped;
  ASSERT_GE(on.size(), static_cast<size_t>(491 * kPerFrame));
  const struct {
    const char* what;
    int frame;
  } events[] = {{"buy", 96}, {"fit", 202}, {"merge", 401}};
  for (const auto& e : events) {
    SCOPED_TRACE(e.what);
    const double at = static_cast<double>(e.frame * kPerFrame) / kRate;
    const double loud = Rms(on, at, 0.25);
    // Before the event and before any tap of its drag: only the engine's hum, if anything.
    const double quiet = Rms(on, at - 0.9, 0.4);
    EXPECT_GT(loud, 0.03);
    EXPECT_GT(loud, 4.0 * quiet + 0.005) << "quiet " << quiet;
    // Not earlier: the frame before the event is as quiet as the time before it.
    EXPECT_LT(Rms(on, at - 1.0 / 60.0, 1.0 / 60.0), loud / 3.0);
  }

  const std::vector<int16_t> off = Record("off", "set-store int soundOn 0\n" + kScript);
  ASSERT_GE(off.size(), static_cast<size_t>(491 * kPerFrame));
  int loudest = 0;
  for (int16_t s : off)
    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_EQ(loudest, 0);
}

}  // namespace
