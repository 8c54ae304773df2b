#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"

struct stbtt_fontinfo;

namespace eng {

// One glyph (or the plain block) placed by the text layout: a rectangle in the text
// rectangle's own space (reference pixels, origin at its lower left, y up) and its part of
// the atlas.
struct GlyphQuad {
  glm::vec2 min;
  glm::vec2 max;
  glm::vec2 uvMin;
  glm::vec2 uvMax;
};

// The size a text is drawn at so it fits its rectangle, and whether it wraps to do so.
struct TextFit {
  float size = 0.0f;
  bool wrap = true;
};

// Where a sprite lies in the atlas: uvMin at its lower left corner, uvMax at its upper right.
struct SpriteRect {
  glm::vec2 uvMin;
  glm::vec2 uvMax;
};

// The interface's font, baked once into a one-channel atlas with stb_truetype: Latin-1 at
// kBakePixels per em, scaled for every text size. The atlas also holds a white block and,
// below the font, the sprites (grey masks tinted by their Image's colour), so plain
// rectangles, sprites and text share one texture and one draw call. Without a font file the
// atlas holds only the white block and the sprites, and texts lay out to nothing.
class FontAtlas {
 public:
  static constexpr int kSize = 1024;  // the width, and the rows of the font
  static constexpr int kSpriteRows = 512;
  static constexpr int kHeight = kSize + kSpriteRows;
  static constexpr float kBakePixels = 48.0f;

  // The first font file found: $TAPDRIVE_FONT, then the DejaVu fonts of fonts-dejavu-core.
  static std::string FindFontFile();
  // The sprites folder of the assets (engine/core/AssetsDir.h).
  static std::string FindSpriteDir();

  // The font of `fontPath` (searched for when empty) and the sprites of `spriteDir`: a new
  // atlas, made on any thread.
  static FontAtlas Make(const std::string& fontPath, const std::string& spriteDir);
  // Reads and bakes the font; false (with the atlas still usable for rectangles) when the
  // file is missing or not a font.
  bool Load(const std::string& fontPath);
  bool hasFont() const { return hasFont_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  glm::vec2 whiteUv() const;

  // Every PNG in `dir` as a sprite named after its file (its alpha, or its grey for an opaque
  // file); returns how many were placed. Call after Load, which clears them. A file that
  // cannot be read or does not fit is logged and skipped.
  int LoadSprites(const std::string& dir);
  // Places a w x h grey mask (rows from the top) as the sprite `name`; false when it does
  // not fit the sprite rows.
  bool AddSprite(const std::string& name, int w, int h, const uint8_t* grey);
  // Null for a name no sprite has.
  const SpriteRect* Sprite(const std::string& name) const;

  // Lays `text` out in a rectangle of `size` reference pixels: lines break at '\n' and, with
  // `wrap`, at spaces to the width; a word longer than the width overflows. Appends to `out`.
  void Layout(std::string_view text, float fontSize, glm::vec2 size, TextAlignment alignment,
              std::vector<GlyphQuad>& out, bool wrap = true);
  // The largest size from `maxSize` down to `minSize` at which `text` fits `box`: on one line
  // (breaking only at '\n') whenever some size allows it, otherwise wrapped at the largest
  // whole size that fits; `minSize`, wrapped, when none does.
  TextFit Fit(std::string_view text, float maxSize, float minSize, glm::vec2 box);
  // Width of one line of text at that size, no wrapping.
  float LineWidth(std::string_view text, float fontSize) const;
  float LineHeight(float fontSize) const { return lineHeight_ * fontSize / kBakePixels; }

 private:
  struct Glyph {
    glm::vec2 offsetMin;  // from the pen on the baseline, y up, bake pixels
    glm::vec2 offsetMax;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
    float advance = 0.0f;
  };
  struct Line {
    size_t begin;
    size_t end;
    float width;
  };
  static constexpr uint32_t kFirst = 32;
  static constexpr uint32_t kCount = 224;  // to U+00FF

  // Back to the white block alone: no font, no sprites.
  void Clear();
  // Rasterises the font into the atlas and notes where each glyph lies; false when it does not
  // fit.
  bool BakeGlyphs(const std::vector<unsigned char>& font);
  void ReadMetrics(const stbtt_fontinfo& info);

  const Glyph& GlyphFor(uint32_t codepoint) const;
  void BreakLines(std::string_view text, float scale, float maxWidth);
  // Whether the lines of the last BreakLines at `scale` fit `box`.
  bool LinesFit(float scale, glm::vec2 box) const;

  bool hasFont_ = false;
  std::vector<uint8_t> pixels_;
  std::vector<Glyph> glyphs_;
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  std::vector<Line> lines_;
  std::map<std::string, SpriteRect, std::less<>> sprites_;
  // The shelf the next sprite goes on.
  glm::ivec2 shelf_{0, kSize};
  int shelfHeight_ = 0;
};

// Decodes one UTF-8 code point at `i` and moves past it; malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace eng
