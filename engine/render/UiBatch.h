#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

class Interface;

// How a text is drawn: its size, the smallest size it may shrink to so it fits its
// rectangle (at `size` or above it never shrinks), alignment, colour and an outline (none
// while its alpha is 0), all in the units of the rectangle's layout size.
struct TextStyle {
  float size = 40.0f;
  float minSize = 40.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  glm::vec4 color{1.0f};
  glm::vec4 outline{0.0f};
  float outlineWidth = 0.0f;

  static TextStyle Of(const eng::Text& text);
};

// The interface layer: coloured rectangles, sprites and text, in screen pixels (origin bottom left,
// y up), gathered in drawing order and drawn in one call through the font atlas. The
// interface elements go first; the overlay (the window's own panels) paints on top.
class UiBatch {
 public:
  explicit UiBatch(ShaderTarget target = kDesktopShaders);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // Uploads the atlas (FontAtlas::Make) and sets up the buffers.
  void Init(FontAtlas font);
  // Builds the program now rather than at the first frame; false when it cannot be built.
  bool Build() { return program_.Use(); }
  void Begin(glm::ivec2 screen);

  // Corners in the order of RectTransform::ScreenCorners: lower left, upper left, upper
  // right, lower right.
  void Quad(const std::array<glm::vec2, 4>& corners, glm::vec4 color);
  // The named sprite over the corners, tinted; a name with no sprite fills the quad.
  void Sprite(const std::array<glm::vec2, 4>& corners, const std::string& sprite, glm::vec4 color);
  void Rect(const ScreenRect& r, glm::vec4 color);
  // The area (the viewport) shading from `bottom` to `top`, opaque: the sky of a frame with
  // nothing 3D in it, so such a frame builds one program.
  void Gradient(const ScreenRect& area, glm::vec4 top, glm::vec4 bottom);
  // Text laid out in a rectangle given by its corners; the style's sizes are in the units of
  // `layoutSize`, the rectangle's own size (reference pixels for interface elements).
  void Text(const std::array<glm::vec2, 4>& corners, glm::vec2 layoutSize, std::string_view text,
            const TextStyle& style);
  // Text in a screen rectangle, in screen pixels; it shrinks to as little as half its size
  // to fit.
  void Text(const ScreenRect& r, std::string_view text, float fontSize, TextAlignment alignment,
            glm::vec4 color);
  // Every shown Image and Text of the interface, in its drawing order.
  void AddInterface(const Interface& ui);

  int Draw();
  glm::ivec2 screenSize() const { return screenSize_; }
  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
  const FontAtlas& font() const { return font_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  void Push(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 uvA, glm::vec2 uvC,
            glm::vec4 color);
  // The laid-out glyphs moved by `offset` in layout units, through the rectangle's axes.
  void PushGlyphs(glm::vec2 origin, glm::vec2 ax, glm::vec2 ay, glm::vec2 offset, glm::vec4 color);

  FontAtlas font_;
  ShaderProgram program_;
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, texture_ = 0;
  size_t vertexCapacity_ = 0;
  size_t indexQuads_ = 0;
  glm::ivec2 screenSize_{1};
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace eng
