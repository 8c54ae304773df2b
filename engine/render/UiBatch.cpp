/*
 * Gathers solid panels, sprites, gradients and text as coloured quads in one vertex list, then
 * draws the whole list in a single call with one program and one atlas texture. Init must run
 * first with a current OpenGL context; after that a frame is Begin, any number of adding calls,
 * then Draw. The adding calls only append to memory, four vertices a quad, and Draw does the
 * upload. Quads added later cover earlier ones, so call order is the layering. Text lays its
 * glyphs out in a shared scratch list that PushGlyphs then reads.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureUpload.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"

namespace eng {

namespace {

// A button that cannot be pressed looks it: greyed and dimmed, its alpha kept.
glm::vec4 Tint(const Image& image, glm::vec4 color) {
  const Button* button = image.object().GetComponent<Button>();
  if (!button || button->interactable) return color;
  // The luma of the colour: pure red (1, 0, 0) has grey 0.299, so it mixes to about (0.474, 0.224,
  // 0.224) and dims to about (0.33, 0.16, 0.16).
  const float grey = glm::dot(glm::vec3(color), glm::vec3(0.299f, 0.587f, 0.114f));
  return {glm::mix(glm::vec3(color), glm::vec3(grey), 0.75f) * 0.7f, color.a};
}

}  // namespace

UiBatch::UiBatch(ShaderTarget target) : program_(shaders::kInterface, target) {}

// Needs the context still current. OpenGL ignores buffer name 0, so the two buffers need no test
// of their own.
UiBatch::~UiBatch() {
  const unsigned buffers[] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (texture_) glDeleteTextures(1, &texture_);
}

// The atlas is moved in before the upload because the pixels are read from the member, which later
// also serves glyph layout and sprite lookup.
void UiBatch::Init(FontAtlas font) {
  font_ = std::move(font);
  GL_CHECK(glGenTextures(1, &texture_));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture_));
  UploadMipmapped({FontAtlas::kSize, FontAtlas::kHeight}, 1, font_.pixels().data());
  SetSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);

  GL_CHECK(glGenVertexArrays(1, &vao_));
  GL_CHECK(glBindVertexArray(vao_));
  GL_CHECK(glGenBuffers(1, &vertexBuffer_));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
  GL_CHECK(glGenBuffers(1, &indexBuffer_));
  // The vertex array records this binding, so Draw gets the index buffer back by binding the
  // vertex array alone.
  GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  GL_CHECK(glEnableVertexAttribArray(0));
  GL_CHECK(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(Vertex, position))));
  GL_CHECK(glEnableVertexAttribArray(1));
  GL_CHECK(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(Vertex, uv))));
  GL_CHECK(glEnableVertexAttribArray(2));
  GL_CHECK(glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(Vertex, color))));
  GL_CHECK(glBindVertexArray(0));
  vertices_.reserve(4 * 2048);
  glyphs_.reserve(256);
}

// The size is kept at 1 or more because the vertex shader divides by it. Clearing keeps the list's
// memory for the next frame.
void UiBatch::Begin(glm::ivec2 screen) {
  screenSize_ = glm::max(screen, glm::ivec2(1));
  vertices_.clear();
}

// The corner order must stay as it is: Draw's indices split each quad into a, b, c and a, c, d.
void UiBatch::Push(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 uvA, glm::vec2 uvC,
                   glm::vec4 color) {
  // a lower left, b upper left, c upper right, d lower right.
  vertices_.push_back({a, uvA, color});
  vertices_.push_back({b, {uvA.x, uvC.y}, color});
  vertices_.push_back({c, uvC, color});
  vertices_.push_back({d, {uvC.x, uvA.y}, color});
}

void UiBatch::Quad(const std::array<glm::vec2, 4>& c, glm::vec4 color) {
  if (color.a <= 0.0f) return;
  // With the same atlas point at all four corners, the shader reads one constant coverage and the
  // quad comes out flat.
  const glm::vec2 white = font_.whiteUv();
  Push(c[0], c[1], c[2], c[3], white, white, color);
}

void UiBatch::Sprite(const std::array<glm::vec2, 4>& c, const std::string& sprite,
                     glm::vec4 color) {
  const SpriteRect* s = font_.Sprite(sprite);
  // A name the atlas lacks still shows, as a plain rectangle in the given colour.
  if (!s) {
    Quad(c, color);
    return;
  }
  if (color.a <= 0.0f) return;
  Push(c[0], c[1], c[2], c[3], s->uvMin, s->uvMax, color);
}

void UiBatch::Gradient(const ScreenRect& area, glm::vec4 top, glm::vec4 bottom) {
  const glm::vec2 white = font_.whiteUv();
  const glm::vec2 lo = area.min, hi = area.max();
  // Both ends are made opaque, whatever alpha the caller passed. The vertices are written directly
  // because Push gives all four corners one colour.
  top.a = bottom.a = 1.0f;
  vertices_.push_back({lo, white, bottom});
  vertices_.push_back({{lo.x, hi.y}, white, top});
  vertices_.push_back({hi, white, top});
  vertices_.push_back({{hi.x, lo.y}, white, bottom});
}

void UiBatch::Rect(const ScreenRect& r, glm::vec4 color) {
  const glm::vec2 lo = r.min, hi = r.max();
  Quad({lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)}, color);
}

TextStyle TextStyle::Of(const eng::Text& text) {
  TextStyle s;
  s.size = static_cast<float>(text.fontSize);
  // Without best fit the two sizes are equal, which makes Text skip the fitting and wrap at the
  // full size.
  s.minSize = text.bestFit ? static_cast<float>(text.minFontSize) : s.size;
  s.alignment = text.alignment;
  s.color = text.color;
  s.outline = text.outlineColor;
  s.outlineWidth = text.outlineWidth;
  return s;
}

// The offset is added before the axes are applied, so an outline turns and scales with its text.
void UiBatch::PushGlyphs(glm::vec2 origin, glm::vec2 ax, glm::vec2 ay, glm::vec2 offset,
                         glm::vec4 color) {
  auto map = [&](glm::vec2 p) { return origin + ax * (p.x + offset.x) + ay * (p.y + offset.y); };
  for (const GlyphQuad& g : glyphs_) {
    Push(map(g.min), map({g.min.x, g.max.y}), map(g.max), map({g.max.x, g.min.y}), g.uvMin, g.uvMax,
         color);
  }
}

void UiBatch::Text(const std::array<glm::vec2, 4>& c, glm::vec2 size, std::string_view text,
                   const TextStyle& style) {
  // The size test also protects the divisions below from zero.
  if (style.color.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
  const TextFit fit = style.minSize < style.size ? font_.Fit(text, style.size, style.minSize, size)
                                                 : TextFit{style.size, true};
  glyphs_.clear();
  font_.Layout(text, fit.size, size, style.alignment, glyphs_, fit.wrap);
  // The rectangle's own axes on screen carry its rotation and scale to every glyph.
  const glm::vec2 ax = (c[3] - c[0]) / size.x;
  // Screen pixels per layout unit: a rectangle 200 wide shown 400 pixels across gives ax = (2, 0),
  // so a glyph at x = 50 starts 100 pixels right of c[0].
  const glm::vec2 ay = (c[1] - c[0]) / size.y;
  if (style.outline.a > 0.0f && style.outlineWidth > 0.0f) {
    // Eight copies around the glyphs read as an outline over any background.
    constexpr float kDiagonal = 0.7071f;
    const glm::vec2 around[] = {{1, 0},
                                {-1, 0},
                                {0, 1},
                                {0, -1},
                                {kDiagonal, kDiagonal},
                                {-kDiagonal, kDiagonal},
                                {kDiagonal, -kDiagonal},
                                {-kDiagonal, -kDiagonal}};
    // Multiplying by the text's alpha makes the outline fade along with it.
    const glm::vec4 outline{glm::vec3(style.outline), style.outline.a * style.color.a};
    for (const glm::vec2& d : around)
      PushGlyphs(c[0], ax, ay, d * style.outlineWidth, outline);
  }
  // Pushed last so the letters lie over their outline.
  PushGlyphs(c[0], ax, ay, glm::vec2(0.0f), style.color);
}

void UiBatch::Text(const ScreenRect& r, std::string_view text, float fontSize,
                   TextAlignment alignment, glm::vec4 color) {
  const glm::vec2 lo = r.min, hi = r.max();
  TextStyle style;
  style.size = fontSize;
  // Text too big for its box may shrink to half: 40 goes down to 20 at the least.
  style.minSize = fontSize * 0.5f;
  style.alignment = alignment;
  style.color = color;
  Text({lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)}, r.size, text, style);
}

void UiBatch::AddInterface(const Interface& ui) {
  for (const Interface::Element& e : ui.Elements()) {
    if (!e.rect) continue;
    const auto corners = e.rect->ScreenCorners();
    if (const auto* text = dynamic_cast<const eng::Text*>(e.component)) {
      Text(corners, e.rect->size(), text->text, TextStyle::Of(*text));
    } else if (const auto* image = dynamic_cast<const Image*>(e.component)) {
      Sprite(corners, image->sprite, Tint(*image, e.graphic->color));
    }
  }
}

// Returns the number of draw calls made. The list is left filled; Begin empties it.
int UiBatch::Draw() {
  if (vertices_.empty() || !program_.Use()) return 0;
  const size_t quads = vertices_.size() / 4;
  GL_CHECK(glBindVertexArray(vao_));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vertexCapacity_) {
    // At least doubling keeps reallocations rare: with room for 1000 bytes, a need of 1100
    // allocates 2000.
    vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
    GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                          GL_STREAM_DRAW));
  }
  GL_CHECK(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data()));
  if (quads > indexQuads_) {
    // The same two triangles per quad, grown only when more quads than ever before show.
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    indices_.clear();
    for (uint32_t q = 0; q < indexQuads_; ++q) {
      const uint32_t v = q * 4;
      // Quad 1 starts at vertex 4 and gets 4, 5, 6 and 4, 6, 7.
      indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                          indices_.data(), GL_STATIC_DRAW));
  }
  program_.Set(shaders::kInterfaceScreen, glm::vec2(screenSize_));
  program_.Set(shaders::kInterfaceAtlas, 0);
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture_));
  GL_CHECK(glDisable(GL_DEPTH_TEST));
  GL_CHECK(glDisable(GL_CULL_FACE));
  GL_CHECK(glEnable(GL_BLEND));
  // Alpha has its own factors so an opaque target stays opaque: drawing alpha 0.5 over 1 gives 0.5
  // + 0.5 = 1, where the colour factors would leave 0.75.
  GL_CHECK(
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
  GL_CHECK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr));
  GL_CHECK(glDisable(GL_BLEND));
  GL_CHECK(glBindVertexArray(0));
  return 1;
}

}  // namespace eng
