#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Rows at the bottom of the atlas kept out of the packer for the white block.
constexpr int kWhiteRows = 4;

bool IsSpace(uint32_t c) {
  return c == ' ';
}

}  // namespace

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

glm::vec2 FontAtlas::whiteUv() const {
  return {2.5f / kSize, (kSize - kWhiteRows / 2 + 0.5f) / kSize};
}

bool FontAtlas::Load(const std::string& fontPath) {
  pixels_.assign(static_cast<size_t>(kSize) * kSize, 0);
  for (int y = kSize - kWhiteRows; y < kSize; ++y) {
    for (int x = 0; x < 8; ++x)
      pixels_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = 255;
  }
  glyphs_.assign(kCount, Glyph{});
  hasFont_ = false;

  std::ifstream f(fontPath, std::ios::binary);
  if (fontPath.empty() || !f) {
    Log::Write(
        "no interface font found (install fonts-dejavu-core or set TAPDRIVE_FONT); "
        "texts are not drawn");
    return false;
  }
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(f), {}};
  stbtt_fontinfo info;
  if (data.empty() ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    Log::Write("'" + fontPath + "' is not a font file; texts are not drawn");
    return false;
  }

  std::vector<stbtt_packedchar> packed(kCount);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, pixels_.data(), kSize, kSize - kWhiteRows, kSize, 1, nullptr)) {
    return false;
  }
  stbtt_PackSetOversampling(&pc, 2, 2);
  const int ok =
      stbtt_PackFontRange(&pc, data.data(), 0, STBTT_POINT_SIZE(kBakePixels),
                          static_cast<int>(kFirst), static_cast<int>(kCount), packed.data());
  stbtt_PackEnd(&pc);
  if (!ok) {
    Log::Write("the interface font does not fit its atlas; texts are not drawn");
    return false;
  }

  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  for (uint32_t i = 0; i < kCount; ++i) {
    float x = 0.0f, y = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(packed.data(), kSize, kSize, static_cast<int>(i), &x, &y, &q, 0);
    Glyph& g = glyphs_[i];
    // stb's quads grow downward from the baseline; ours grow upward.
    g.offsetMin = {q.x0, -q.y1};
    g.offsetMax = {q.x1, -q.y0};
    g.uvMin = {q.s0, q.t1};
    g.uvMax = {q.s1, q.t0};
    g.advance = x;
  }
  hasFont_ = true;
  return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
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
  size = std::min(size, box.y / (lineHeight_ / kBakePixels * static_cast<float>(lines_.size())));
  if (size >= minSize && size > 0.0f) return {size, false};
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

  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  const float lineH = lineHeight_ * scale;
  const float blockH = lineH * static_cast<float>(lines_.size());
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
