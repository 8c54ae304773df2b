/*
 * Builds one single-channel atlas of baked glyphs, a white block and packed sprites, then
 * measures, wraps and lays out text as quads into it. Loading a font wipes the atlas, so sprites
 * are added afterwards, as Make does. Text is decoded as UTF-8 and broken into lines, which are
 * then measured or turned into quads; the line list is a shared scratch buffer that each break
 * pass overwrites. Glyph metrics are kept at the bake size and scaled on use.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include <stb/stb_image.h>
#include <stb/stb_truetype.h>

#include "engine/core/AssetsDir.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Rows at the bottom of the atlas kept out of the packer for the white block.
constexpr int kWhiteRows = 4;

bool IsSpace(uint32_t c) {
  return c == ' ';
}

// The font file's bytes; nothing, said in the log, when there is no such file.
std::optional<std::vector<unsigned char>> ReadFontFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (path.empty() || !f) {
    Log::Write(
        "no interface font found (install fonts-dejavu-core or set TAPDRIVE_FONT); "
        "texts are not drawn");
    return std::nullopt;
  }
  return std::vector<unsigned char>{std::istreambuf_iterator<char>(f), {}};
}

bool OpenFont(const std::string& path, const std::vector<unsigned char>& data,
              stbtt_fontinfo& info) {
  if (data.empty() ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    Log::Write("'" + path + "' is not a font file; texts are not drawn");
    return false;
  }
  return true;
}

// Rasterises the glyphs from `first` on into the font rows of `pixels`, above the white block.
bool PackGlyphs(const std::vector<unsigned char>& font, uint8_t* pixels, uint32_t first,
                std::vector<stbtt_packedchar>& packed) {
  constexpr int size = FontAtlas::kSize;
  stbtt_pack_context pc;
  // The packer gets a height short of the white rows but the full row stride, so neither its
  // initial clear nor a glyph touches the block that Clear painted.
  if (!stbtt_PackBegin(&pc, pixels, size, size - kWhiteRows, size, 1, nullptr)) return false;
  stbtt_PackSetOversampling(&pc, 2, 2);
  const int ok =
      stbtt_PackFontRange(&pc, font.data(), 0, STBTT_POINT_SIZE(FontAtlas::kBakePixels),
                          static_cast<int>(first), static_cast<int>(packed.size()), packed.data());
  stbtt_PackEnd(&pc);
  if (!ok) Log::Write("the interface font does not fit its atlas; texts are not drawn");
  return ok != 0;
}

}  // namespace

// Decodes the UTF-8 character at `i`, which must be below the size, and moves `i` past it. The
// lead byte gives the number of following bytes and the first bits; each following byte adds six
// more. E2 82 AC starts with 2, becomes 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, the euro
// sign. Malformed input yields '?' and still advances, so a loop over the text ends.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1Fu;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0Fu;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07u;
  } else {
    ++i;
    return '?';
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {
    i = s.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops on the offending byte, not past it, so a valid character right after a broken
      // sequence is still decoded.
      i += static_cast<size_t>(k);
      return '?';
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

std::string FontAtlas::FindFontFile() {
  if (const char* env = std::getenv("TAPDRIVE_FONT"); env && *env) return env;
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return "";
}

std::string FontAtlas::FindSpriteDir() {
  return AssetsDir() + "/sprites";
}

glm::vec2 FontAtlas::whiteUv() const {
  // The centre of column 2 in row kSize - 2, which has white pixels on every side within the 8 by
  // 4 block, so filtering mixes in nothing else.
  return {2.5f / kSize, (kSize - kWhiteRows / 2 + 0.5f) / kHeight};
}

bool FontAtlas::AddSprite(const std::string& name, int w, int h, const uint8_t* grey) {
  // A free pixel on every side keeps neighbours from bleeding in when filtered.
  constexpr int pad = 2;
  if (w <= 0 || h <= 0 || w + 2 * pad > kSize || h + 2 * pad > kSpriteRows) return false;
  // Sprites fill a shelf from left to right; one too wide for the rest opens a new shelf past the
  // tallest sprite of the old one. With its padding a 20 by 10 sprite takes 24 by 14 pixels.
  if (shelf_.x + w + 2 * pad > kSize) {
    shelf_ = {0, shelf_.y + shelfHeight_};
    shelfHeight_ = 0;
  }
  if (shelf_.y + h + 2 * pad > kHeight) return false;
  const glm::ivec2 at = shelf_ + pad;
  for (int y = 0; y < h; ++y) {
    std::copy_n(grey + static_cast<size_t>(y) * static_cast<size_t>(w), w,
                pixels_.begin() + static_cast<std::ptrdiff_t>((at.y + y) * kSize + at.x));
  }
  shelf_.x += w + 2 * pad;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * pad);
  const glm::vec2 size(kSize, kHeight);
  // Image rows run from the top, and the top row sits at the lowest v.
  sprites_[name] = {glm::vec2(at.x, at.y + h) / size, glm::vec2(at.x + w, at.y) / size};
  return true;
}

const SpriteRect* FontAtlas::Sprite(const std::string& name) const {
  if (name.empty()) return nullptr;
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

int FontAtlas::LoadSprites(const std::string& dir) {
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return 0;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // the same packing on every run
  int placed = 0;
  std::vector<uint8_t> grey;
  for (const auto& file : files) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 0);
    if (!data) {
      Log::Write("sprite '" + file.string() + "' cannot be read: " + stbi_failure_reason());
      continue;
    }
    grey.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The atlas keeps one byte per pixel: the last channel if there is alpha, otherwise the first.
    // With 4 channels pixel 2 comes from byte 2 * 4 + 3 = 11, with 3 from byte 6.
    const bool alpha = channels == 2 || channels == 4;
    for (size_t i = 0; i < grey.size(); ++i)
      grey[i] = data[i * static_cast<size_t>(channels) + (alpha ? channels - 1 : 0)];
    stbi_image_free(data);
    if (AddSprite(file.stem().string(), w, h, grey.data())) {
      ++placed;
    } else {
      Log::Write("sprite '" + file.string() + "' does not fit the atlas; it draws as a block");
    }
  }
  return placed;
}

FontAtlas FontAtlas::Make(const std::string& fontPath, const std::string& spriteDir) {
  FontAtlas atlas;
  atlas.Load(fontPath.empty() ? FindFontFile() : fontPath);
  atlas.LoadSprites(spriteDir);
  return atlas;
}

bool FontAtlas::Load(const std::string& fontPath) {
  // Cleared before anything can fail, so a failed load still leaves the white block and room for
  // sprites, with no text from an earlier font.
  Clear();
  const std::optional<std::vector<unsigned char>> data = ReadFontFile(fontPath);
  if (!data) return false;
  stbtt_fontinfo info;
  if (!OpenFont(fontPath, *data, info) || !BakeGlyphs(*data)) return false;
  ReadMetrics(info);
  // Set last: LineWidth, Fit and Layout test this flag before they use glyphs or metrics.
  hasFont_ = true;
  return true;
}

void FontAtlas::Clear() {
  pixels_.assign(static_cast<size_t>(kSize) * kHeight, 0);
  sprites_.clear();
  shelf_ = {0, kSize};
  shelfHeight_ = 0;
  for (int y = kSize - kWhiteRows; y < kSize; ++y) {
    for (int x = 0; x < 8; ++x)
      pixels_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = 255;
  }
  glyphs_.assign(kCount, Glyph{});
  hasFont_ = false;
}

bool FontAtlas::BakeGlyphs(const std::vector<unsigned char>& font) {
  std::vector<stbtt_packedchar> packed(kCount);
  if (!PackGlyphs(font, pixels_.data(), kFirst, packed)) return false;
  for (uint32_t i = 0; i < kCount; ++i) {
    float x = 0.0f, y = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(packed.data(), kSize, kSize, static_cast<int>(i), &x, &y, &q, 0);
    Glyph& g = glyphs_[i];
    // stb's quads grow downward from the baseline; ours grow upward.
    g.offsetMin = {q.x0, -q.y1};
    g.offsetMax = {q.x1, -q.y0};
    // stb measures v over the font's rows; the atlas is taller by the sprite rows.
    constexpr float rows = static_cast<float>(kSize) / kHeight;
    // t1 is the glyph's lower edge, so it goes with the lower offset; swapping the two would draw
    // glyphs upside down.
    g.uvMin = {q.s0, q.t1 * rows};
    g.uvMax = {q.s1, q.t0 * rows};
    g.advance = x;
  }
  return true;
}

void FontAtlas::ReadMetrics(const stbtt_fontinfo& info) {
  // The bake asked for a point size, which stb maps to the em square, so the metrics need the same
  // em scale to match the glyphs.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  // Descent is negative below the baseline, so subtracting it adds height: ascent 1900, descent
  // -500 and gap 100 give 2500 font units.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
  // The baked range has to include '?', since the substitute is looked up without another check.
  if (codepoint < kFirst || codepoint >= kFirst + kCount) codepoint = '?';
  return glyphs_[codepoint - kFirst];
}

float FontAtlas::LineWidth(std::string_view text, float fontSize) const {
  if (!hasFont_) return 0.0f;
  float w = 0.0f;
  for (size_t i = 0; i < text.size();)
    w += GlyphFor(NextCodepoint(text, i)).advance;
  return w * fontSize / kBakePixels;
}

// Fills lines_ with byte ranges that hold only for this text and scale. A line ends at a newline
// or, when the next character would pass maxWidth, at the last space. With advances of 10 and a
// limit of 35, "aa bb" reaches 40 at the first b, so "aa" is stored with width 20 and the new line
// starts at that b. A word with no space before it on its line is left to overflow.
void FontAtlas::BreakLines(std::string_view text, float scale, float maxWidth) {
  lines_.clear();
  size_t lineBegin = 0;
  float width = 0.0f;
  // The last space seen on this line, and the line's width up to it.
  size_t breakAt = std::string_view::npos;
  float widthAtBreak = 0.0f;
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const uint32_t c = NextCodepoint(text, i);
    if (c == '\n') {
      lines_.push_back({lineBegin, at, width});
      lineBegin = i;
      width = 0.0f;
      breakAt = std::string_view::npos;
      continue;
    }
    const float advance = GlyphFor(c).advance * scale;
    if (IsSpace(c)) {
      breakAt = at;
      widthAtBreak = width;
    } else if (width + advance > maxWidth && breakAt != std::string_view::npos) {
      lines_.push_back({lineBegin, breakAt, widthAtBreak});
      lineBegin = breakAt + 1;
      // The characters between the space and this one move to the new line, so their width is
      // measured again; the factor turns the scale back into a font size.
      width = LineWidth(text.substr(lineBegin, at - lineBegin), scale * kBakePixels);
      breakAt = std::string_view::npos;
    }
    width += advance;
  }
  lines_.push_back({lineBegin, text.size(), width});
}

bool FontAtlas::LinesFit(float scale, glm::vec2 box) const {
  // A hair of slack, so a size computed to fit exactly is not lost to rounding.
  constexpr float kSlack = 1e-3f;
  if (lineHeight_ * scale * static_cast<float>(lines_.size()) > box.y + kSlack) return false;
  for (const Line& l : lines_) {
    if (l.width > box.x + kSlack) return false;
  }
  return true;
}

// Picks a font size for the box: first by ratio on unwrapped lines, then, if that falls below
// minSize, wrapped and in whole steps down from maxSize. The returned flag is false only when the
// unwrapped lines fit. lines_ keeps the last size tried, so Layout breaks the text again.
TextFit FontAtlas::Fit(std::string_view text, float maxSize, float minSize, glm::vec2 box) {
  if (!hasFont_ || text.empty() || maxSize <= 0.0f) return {maxSize, true};
  minSize = std::clamp(minSize, 0.0f, maxSize);
  // On one line every width and the height grow with the size, so the fitting size is a
  // ratio; measured at size 1.
  BreakLines(text, 1.0f / kBakePixels, std::numeric_limits<float>::infinity());
  float widest = 0.0f;
  for (const Line& l : lines_)
    widest = std::max(widest, l.width);
  float size = maxSize;
  if (widest > 0.0f) size = std::min(size, box.x / widest);
  // With a width of 10 and a line height of 1.2 at size 1, a 200 by 30 box allows 20 by width and
  // 25 by height, so one line gets 20.
  size = std::min(size, box.y / (lineHeight_ / kBakePixels * static_cast<float>(lines_.size())));
  if (size >= minSize && size > 0.0f) return {size, false};
  // Wrapping moves the breaks as the size changes, so no ratio gives the answer and sizes are
  // tried one by one.
  for (float s = std::floor(maxSize); s >= minSize && s > 0.0f; s -= 1.0f) {
    BreakLines(text, s / kBakePixels, box.x);
    if (LinesFit(s / kBakePixels, box)) return {s, true};
  }
  return {minSize > 0.0f ? minSize : maxSize, true};
}

void FontAtlas::Layout(std::string_view text, float fontSize, glm::vec2 size,
                       TextAlignment alignment, std::vector<GlyphQuad>& out, bool wrap) {
  if (!hasFont_ || text.empty() || fontSize <= 0.0f) return;
  const float scale = fontSize / kBakePixels;
  BreakLines(text, scale, wrap ? size.x : std::numeric_limits<float>::infinity());

  // Relies on the enum listing three columns per row: value 5 gives 5 % 3 = 2 and 5 / 3 = 1, right
  // and middle.
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  const float lineH = lineHeight_ * scale;
  const float blockH = lineH * static_cast<float>(lines_.size());
  // `top` is the upper edge of the text block, with y growing upward from the bottom of the box.
  // In a box 100 high a block of 40 spans 60 to 100, 30 to 70 or 0 to 40.
  float top = size.y;
  if (row == 1) top = 0.5f * (size.y + blockH);
  if (row == 2) top = blockH;

  for (size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    float x = 0.0f;
    if (column == 1) x = 0.5f * (size.x - line.width);
    if (column == 2) x = size.x - line.width;
    const float baseline = top - ascent_ * scale - lineH * static_cast<float>(l);
    const std::string_view s = text.substr(line.begin, line.end - line.begin);
    for (size_t i = 0; i < s.size();) {
      const uint32_t c = NextCodepoint(s, i);
      const Glyph& g = GlyphFor(c);
      // Spaces and glyphs without an area add no quad but still move the pen.
      if (!IsSpace(c) && g.offsetMax.x > g.offsetMin.x) {
        out.push_back({{x + g.offsetMin.x * scale, baseline + g.offsetMin.y * scale},
                       {x + g.offsetMax.x * scale, baseline + g.offsetMax.y * scale},
                       g.uvMin,
                       g.uvMax});
      }
      x += g.advance * scale;
    }
  }
}

}  // namespace eng
