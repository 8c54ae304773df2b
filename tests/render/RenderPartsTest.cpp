/*
 * Checks engine parts that can be tested from plain data: unit meshes, font layout and sprite
 * packing, the frame clock, and the pump that turns SDL events into touches. The layout tests
 * share one font and one quad list, which a helper refills for each text before the test reads
 * counts and positions from it. The pointer tests build SDL events by hand, pass them to the pump
 * and read the result back from the input object the pump writes to. The tests that need a real
 * font are skipped when none can be loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameClock.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/PrimitiveMesh.h"

namespace {

// Every triangle of every unit mesh faces outward: (b - a) x (c - a) along the vertex normals,
// which the renderer's front-face setting relies on; and each mesh spans its documented size.
TEST(PrimitiveMeshTest, TrianglesFaceOutwardAndFitTheirSize) {
  // The expected width, height and depth of each kind at scale one. The torus lies flat at a
  // quarter of its width, the capsule is half as wide as it is tall, and the plane has no height.
  const struct {
    eng::MeshKind kind;
    glm::vec3 size;
  } cases[] = {{eng::MeshKind::Box, {1, 1, 1}},       {eng::MeshKind::Sphere, {1, 1, 1}},
               {eng::MeshKind::Cylinder, {1, 1, 1}},  {eng::MeshKind::Cone, {1, 1, 1}},
               {eng::MeshKind::Plane, {1, 0, 1}},     {eng::MeshKind::RoundedBox, {1, 1, 1}},
               {eng::MeshKind::Torus, {1, 0.25f, 1}}, {eng::MeshKind::Capsule, {0.5f, 1, 0.5f}},
               {eng::MeshKind::Wedge, {1, 1, 1}}};
  // A new mesh kind without a row here stops the build, so its winding and size cannot go
  // untested.
  static_assert(std::size(cases) == eng::kMeshKindCount);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const eng::PrimitiveMesh m = eng::PrimitiveMesh::Build(c.kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      // at() throws on an index past the vertices, so a bad index fails the test instead of
      // reading stray memory.
      const auto& a = m.vertices.at(m.indices[i]);
      const auto& b = m.vertices.at(m.indices[i + 1]);
      const auto& c = m.vertices.at(m.indices[i + 2]);
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle with no area has no direction: its dot product would be about zero and would
      // count as inward below.
      if (glm::length(face) < 1e-9f) continue;  // a pole's sliver
      // The sum of the three normals stands for the outward direction. A face of (0, 0, 1) with
      // three such normals gives 3 and passes; a swapped pair of indices gives -3 and is counted.
      if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
    // The bounds start inside out, so the first vertex sets both ends.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    EXPECT_NEAR(hi.x - lo.x, c.size.x, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, c.size.z, 1e-3f);
    // The sum of the corners is twice the centre: -0.5 and 0.5 cancel, while a mesh shifted by 0.1
    // would give 0.2.
    EXPECT_NEAR(glm::length(hi + lo), 0.0f, 1e-3f);  // centred on the origin
  }
}

// Lays out short texts with an installed font and measures the resulting quads. After a call to
// Bounds, quads still holds that text's glyphs for closer checks.
class FontLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    const std::string path = eng::FontAtlas::FindFontFile();
    // The path is tested before Load is called. A skip in SetUp also keeps the test body from
    // running, so the tests here can rely on a loaded font.
    if (path.empty() || !font.Load(path)) GTEST_SKIP() << "no DejaVu font installed";
  }
  // The bounding box of the laid-out glyphs.
  std::pair<glm::vec2, glm::vec2> Bounds(const std::string& text, eng::TextAlignment a,
                                         glm::vec2 size = {400, 200}) {
    // Without this the box and the glyph count could take in the previous text.
    quads.clear();
    font.Layout(text, 40.0f, size, a, quads);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& q : quads) {
      lo = glm::min(lo, q.min);
      hi = glm::max(hi, q.max);
    }
    // With no glyphs the inside-out start values come back, so the box means something only when
    // quads is not empty.
    return {lo, hi};
  }
  eng::FontAtlas font;
  std::vector<eng::GlyphQuad> quads;
};

// The rectangle is 400 by 200 with y growing upward, so the top edge is at 200 and the bottom at
// 0. The tolerances leave room for the blank margins around the glyphs.
TEST_F(FontLayoutTest, AlignmentPlacesTheTextInItsRectangle) {
  using A = eng::TextAlignment;
  const auto [ulLo, ulHi] = Bounds("lv.12", A::UpperLeft);
  EXPECT_EQ(quads.size(), 5u);
  EXPECT_NEAR(ulLo.x, 0.0f, 5.0f);
  EXPECT_NEAR(ulHi.y, 200.0f, 12.0f);
  const auto [lrLo, lrHi] = Bounds("lv.12", A::LowerRight);
  EXPECT_NEAR(lrHi.x, 400.0f, 5.0f);
  EXPECT_NEAR(lrLo.y, 0.0f, 14.0f);  // the line's descent sits under the baseline
  const auto [mcLo, mcHi] = Bounds("lv.12", A::MiddleCenter);
  EXPECT_NEAR((mcLo.x + mcHi.x) * 0.5f, 200.0f, 4.0f);
  EXPECT_NEAR((mcLo.y + mcHi.y) * 0.5f, 100.0f, 10.0f);
  // The same glyphs, only moved.
  EXPECT_NEAR(ulHi.x - ulLo.x, lrHi.x - lrLo.x, 0.01f);
}

TEST_F(FontLayoutTest, LongTextWrapsAtSpacesAndLinesBreakAtNewlines) {
  using A = eng::TextAlignment;
  // The height of a single line, to compare the wrapped block with.
  const auto [oneLo, oneHi] = Bounds("Level 12", A::UpperLeft);
  const float lineHeight = font.LineHeight(40.0f);
  // Three words that do not fit 300 pixels side by side.
  const auto [lo, hi] = Bounds("Merge two upgraders", A::UpperLeft, {300, 300});
  EXPECT_LE(hi.x, 300.0f + 1.0f);
  // At least one break must have happened: the block is taller than one line by nearly a full line
  // height.
  EXPECT_GT(hi.y - lo.y, (oneHi.y - oneLo.y) + lineHeight * 0.9f);
  Bounds("a\nb", A::UpperLeft);
  EXPECT_EQ(quads.size(), 2u);
  // The newline makes no quad of its own. The first line stands higher, so its bottom edge has the
  // larger y.
  EXPECT_GT(quads[0].min.y - quads[1].min.y, lineHeight * 0.9f);
  // Empty text, non-Latin-1 text and malformed bytes never fail.
  EXPECT_TRUE((Bounds("", A::UpperLeft), quads.empty()));
  // The first three bytes are one character outside Latin-1 and become one '?', not three. The
  // last byte is not valid UTF-8 and becomes another; the spaces make no quads.
  Bounds("\xE2\x82\xAC 5 \xFF", A::UpperLeft);
  EXPECT_EQ(quads.size(), 3u);  // '?', '5', '?'
}

TEST_F(FontLayoutTest, BestFitShrinksToOneLineBeforeItWraps) {
  // Height and width at size 1 scale with the size, so a box side divided by one of them is the
  // size that just fills it. A text 7.5 wide at size 1 would fill 300 pixels at size 40.
  const float lineHeight = font.LineHeight(1.0f);
  const float oneLine = font.LineWidth("Watch: money x", 1.0f);
  struct Case {
    const char* text;
    glm::vec2 box;
    // The largest size comes first, in the order Fit takes them.
    float max, min;
    bool wrap;
    float size;  // 0: computed below
  };
  const Case cases[] = {
      // Fits as it is: the size stays.
      {"Buy", {420, 90}, 60, 18, false, 60},
      // Too wide for one line at 48: shrinks on one line, though two lines would fit at 48.
      {"Watch: money x", {300, 170}, 48, 18, false, 300 / oneLine},
      // Too short a box: the height sets the size.
      {"Buy", {420, 40}, 60, 18, false, 40 / lineHeight},
      // No size down to the minimum fits one line: wraps at the largest size that fits.
      {"Play reports stay on this device and are sent nowhere", {300, 150}, 40, 20, true, 0},
      // Nothing fits at all: the minimum, wrapped.
      {"Unbreakablewordthatisfartoolong", {100, 20}, 40, 20, true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const eng::TextFit fit = font.Fit(c.text, c.max, c.min, c.box);
    EXPECT_EQ(fit.wrap, c.wrap);
    // For the row with size 0 the answer depends on the font's metrics, so the other branch checks
    // its range and its effect instead of a number.
    if (c.size > 0) {
      EXPECT_NEAR(fit.size, c.size, 1e-3);
      if (!c.wrap) {
        EXPECT_LE(font.LineWidth(c.text, fit.size), c.box.x + 1e-2f);
      }
    } else {
      // Strictly between the limits: the text must shrink, yet not fall through to the minimum as
      // the unbreakable word does.
      EXPECT_GT(fit.size, c.min);
      EXPECT_LT(fit.size, c.max);
      // Wrapped sizes are whole numbers, unlike the exact quotients expected on one line.
      EXPECT_EQ(fit.size, std::floor(fit.size));
      // The wrapped glyphs stay inside the box.
      quads.clear();
      font.Layout(c.text, fit.size, c.box, eng::TextAlignment::UpperLeft, quads);
      for (const auto& q : quads) {
        EXPECT_LE(q.max.x, c.box.x + 1.0f);
        // The box's bottom is y 0, so a line too many would show up as a negative y.
        EXPECT_GE(q.min.y, -1.0f);
      }
    }
  }
}

// Sprites sit below the font's rows, apart from each other, with their top row at the lower v;
// the shipped sprites all fit and a broken file is skipped with a log line.
TEST(FontAtlasTest, SpritesArePackedBelowTheFontAndLookedUpByName) {
  eng::LogCapture log;
  eng::FontAtlas font;
  font.Load("");
  // One byte per pixel, 1200 in all. The value 200 can be told from the 255 of the atlas's white
  // block.
  const std::vector<uint8_t> mask(40 * 30, 200);
  ASSERT_TRUE(font.AddSprite("a", 40, 30, mask.data()));
  ASSERT_TRUE(font.AddSprite("b", 40, 30, mask.data()));
  // One pixel too wide for the atlas, then no width at all. A refused sprite must leave no entry
  // under its name either.
  EXPECT_FALSE(font.AddSprite("huge", eng::FontAtlas::kSize + 1, 8, mask.data()));
  EXPECT_FALSE(font.AddSprite("empty", 0, 8, mask.data()));
  EXPECT_EQ(font.Sprite("huge"), nullptr);
  EXPECT_EQ(font.Sprite(""), nullptr);
  const eng::SpriteRect* a = font.Sprite("a");
  const eng::SpriteRect* b = font.Sprite("b");
  ASSERT_TRUE(a && b);
  // The font takes the first kSize rows of a texture kHeight rows high, so this is the v where its
  // area ends.
  const float fontRows = static_cast<float>(eng::FontAtlas::kSize) / eng::FontAtlas::kHeight;
  // uvMax.y is the sprite's smaller v, as the next check shows, so testing it covers the whole
  // sprite.
  EXPECT_GE(a->uvMax.y, fontRows);
  EXPECT_GT(a->uvMin.y, a->uvMax.y);  // rows from the top
  EXPECT_GT(b->uvMin.x, a->uvMax.x);  // side by side, not overlapping
  // The sprite's first texel has the left u and the lower v. Rounding matters because the product
  // can land just under a whole number, which truncation would turn into the neighbouring texel.
  const glm::ivec2 texel =
      glm::ivec2(glm::round(glm::vec2(a->uvMin.x, a->uvMax.y) *
                            glm::vec2(eng::FontAtlas::kSize, eng::FontAtlas::kHeight)));
  EXPECT_EQ(font.pixels()[static_cast<size_t>(texel.y * eng::FontAtlas::kSize + texel.x)], 200);

  const auto dir = std::filesystem::temp_directory_path() /
                   ("tapdrive-sprites-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before
  // LoadSprites reads them.
  std::ofstream(dir / "broken.png") << "not a png";
  eng::FontAtlas shipped;
  shipped.Load("");
  EXPECT_EQ(shipped.LoadSprites(dir.string()), 0);
  EXPECT_TRUE(log.Contains("broken.png"));
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(eng::FontAtlas::FindSpriteDir()))
    files += f.path().extension() == ".png";
  // An empty folder would otherwise pass the next check with 0 equal to 0.
  EXPECT_GT(files, 0);
  // Comparing with the number of PNG files catches a shipped sprite that no longer fits or cannot
  // be read.
  EXPECT_EQ(shipped.LoadSprites(eng::FontAtlas::FindSpriteDir()), files);
  EXPECT_NE(shipped.Sprite("hand"), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(FontAtlasTest, MissingFontLeavesTheRectanglesWorking) {
  eng::LogCapture log;
  eng::FontAtlas font;
  EXPECT_FALSE(font.Load("/no/such/font.ttf"));
  EXPECT_TRUE(log.Contains("texts are not drawn"));
  std::vector<eng::GlyphQuad> quads;
  font.Layout("money", 40, {300, 100}, eng::TextAlignment::MiddleCenter, quads);
  EXPECT_TRUE(quads.empty());
  // The white block for plain rectangles is there either way.
  const glm::vec2 uv = font.whiteUv();
  // Truncating gives the texel that contains the point. The v is a share of kHeight, the full
  // texture height with the sprite rows, not of kSize.
  const auto x = static_cast<size_t>(uv.x * eng::FontAtlas::kSize);
  const auto y = static_cast<size_t>(uv.y * eng::FontAtlas::kHeight);
  EXPECT_EQ(font.pixels()[y * eng::FontAtlas::kSize + x], 255);
}

// A stall of 2.5 seconds counts as the longest allowed frame, and a clock that steps back counts
// as no time.
TEST(FrameClockTest, FrameTimeIsCappedSoAStallDoesNotTeleport) {
  EXPECT_FLOAT_EQ(eng::FrameClock::Cap(0.016), 0.016f);
  EXPECT_FLOAT_EQ(eng::FrameClock::Cap(2.5), eng::FrameClock::kMaxFrame);
  EXPECT_FLOAT_EQ(eng::FrameClock::Cap(-1.0), 0.0f);
  eng::FrameClock clock;
  // The first tick has no earlier one to measure from, so it returns a fixed length. The second
  // measures real time, so just its range can be checked.
  EXPECT_FLOAT_EQ(clock.Tick(), eng::FrameClock::kFirstFrame);
  const float next = clock.Tick();
  EXPECT_GE(next, 0.0f);
  EXPECT_LE(next, eng::FrameClock::kMaxFrame);
}

// A high-DPI window: 270 x 480 window units over 540 x 960 pixels.
class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override { pump.SetSizes({270, 480}, {540, 960}); }
  // Motion and button events keep their position in different members of the SDL_Event union, so
  // the type decides which one is filled.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    pump.Handle(e);
  }
  // SDL gives finger positions as shares of the window from 0 to 1, with y from the top, where the
  // mouse uses window units.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    pump.Handle(e);
  }
  // Declared before the pump, which is built with a reference to it.
  eng::Input input;
  eng::EventPump pump{input};
};

TEST_F(EventPumpTest, MouseIsTouchZeroInPixelsFromTheBottomLeft) {
  EXPECT_EQ(input.screenSize(), glm::vec2(540, 960));
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 30);
  EXPECT_TRUE(input.fedDown(0));
  // Two pixels per window unit and y turned over: x is 10 * 2 = 20 and y is 960 - 30 * 2 = 900.
  EXPECT_EQ(input.fedPosition(0), glm::vec2(20, 900));
  Mouse(SDL_MOUSEMOTION, 100, 480);
  EXPECT_TRUE(input.fedDown(0));
  EXPECT_EQ(input.fedPosition(0), glm::vec2(200, 0));
  Mouse(SDL_MOUSEBUTTONUP, 100, 480);
  EXPECT_FALSE(input.fedDown(0));
}

TEST_F(EventPumpTest, FirstFingerDrivesThePrimaryPointerAndSlotsAreReused) {
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  EXPECT_TRUE(input.fedDown(0));
  // 0.5 * 540 = 270 across, and 960 - 0.25 * 960 = 720 from the bottom.
  EXPECT_EQ(input.fedPosition(0), glm::vec2(270, 720));
  Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f);
  EXPECT_TRUE(input.fedDown(1));
  // Lifting the first finger must not move the second one down to slot 0, or the game would see a
  // touch jump.
  Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
  EXPECT_FALSE(input.fedDown(0));
  EXPECT_TRUE(input.fedDown(1));
  Finger(SDL_FINGERDOWN, 12, 0.2f, 0.2f);  // the freed slot 0 again
  EXPECT_TRUE(input.fedDown(0));
}

TEST_F(EventPumpTest, PanelFilterTakesThePointerAndReleasesAHeldFinger) {
  bool panel = false;
  int seen = 0;
  // panel is captured by reference, so the test can open the panel between two events. Returning
  // true keeps the pointer from the game.
  pump.pointerFilter = [&](int, glm::vec2, bool) {
    ++seen;
    return panel;
  };
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  EXPECT_TRUE(input.fedDown(0));
  panel = true;  // an ad opens while the finger is down
  Mouse(SDL_MOUSEMOTION, 20, 20);
  EXPECT_FALSE(input.fedDown(0)) << "the game would keep a finger that never lifts";
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 30);
  EXPECT_FALSE(input.fedDown(0));
  // The filter is asked about all three mouse events, also while it is taking them.
  EXPECT_EQ(seen, 3);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  pump.Handle(key);
  EXPECT_FALSE(pump.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pump.Handle(quit);
  EXPECT_TRUE(pump.quitRequested());
}

TEST_F(EventPumpTest, LosingTheFocusOrMinimisingIsReportedOnceAndLetsGoOfTheMouse) {
  // Both events go through the same pump, so the second round also shows that a loss can be
  // reported again after the first was taken.
  for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    pump.Handle(e);
    EXPECT_FALSE(input.fedDown(0));
    EXPECT_TRUE(pump.TakeFocusLoss());
    // Taking the report clears it.
    EXPECT_FALSE(pump.TakeFocusLoss());
  }
  SDL_Event gained{};
  gained.type = SDL_WINDOWEVENT;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  pump.Handle(gained);
  EXPECT_FALSE(pump.TakeFocusLoss());
}

}  // namespace
