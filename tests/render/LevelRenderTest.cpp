#include <gtest/gtest.h>
#include <unistd.h>

#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first level as a new player sees it, drawn offscreen by the real executable.
class LevelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tapdrive-level-render-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Mean per-channel variance of the pixels in [x0, x1) x [y0, y1), y from the top.
  double Variance(int x0, int y0, int x1, int y1) const {
    double sum[3] = {}, sq[3] = {};
    const double n = static_cast<double>((x1 - x0) * (y1 - y0));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        for (int c = 0; c < 3; ++c) {
          const double v = pixels[(static_cast<size_t>(y) * width + x) * 3 + c];
          sum[c] += v;
          sq[c] += v * v;
        }
      }
    }
    double var = 0;
    for (int c = 0; c < 3; ++c)
      var += sq[c] / n - (sum[c] / n) * (sum[c] / n);
    return var / 3;
  }
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  fs::path dir;
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

TEST_F(LevelRenderTest, FirstLevelShowsTheTrackTheBoardAndTheInterface) {
  const fs::path shot = dir / "shot.png";
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + TAPDRIVE_BINARY +
                          " --seconds 3 --screenshot " + shot.string() + " --data-dir " +
                          (dir / "data").string() + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (pipe && fgets(buf.data(), buf.size(), pipe))
    out += buf.data();
  const int status = pipe ? pclose(pipe) : -1;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 4) GTEST_SKIP() << "no OpenGL context on this machine: " << out;
  ASSERT_EQ(code, 0) << out;

  std::ifstream log(dir / "data" / "tapdrive.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str().find("OpenGL error"), std::string::npos) << text.str();

  int channels = 0;
  unsigned char* data = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(data, nullptr) << stbi_failure_reason();
  pixels.assign(data, data + static_cast<size_t>(width) * height * 3);
  stbi_image_free(data);
  ASSERT_EQ(width, 540);
  ASSERT_EQ(height, 960);

  EXPECT_GT(Variance(0, 0, width, height), 500.0);  // not a blank frame
  // The buy button (lower left) is a solid green panel with a light label on it.
  const auto buy = At(60, 880);
  EXPECT_GT(buy[1], buy[0] + 60);
  EXPECT_GT(buy[1], buy[2] + 60);
  EXPECT_GT(Variance(40, 845, 250, 925), 300.0);
  // The money label (top left) draws its amount over its panel.
  EXPECT_GT(Variance(20, 25, 180, 75), 300.0);
}

}  // namespace
