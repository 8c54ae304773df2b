#include "engine/render/WorldLabels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

bool UnderCanvas(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return true;
  }
  return false;
}

// The scale a default canvas (1080 x 1920, matching width and height evenly) has on this
// screen, so a label's RectTransform reads in the same reference pixels as the interface.
float CanvasScale(glm::vec2 screen) {
  const glm::vec2 ref{1080.0f, 1920.0f};
  return std::exp2(0.5f * std::log2(screen.x / ref.x) + 0.5f * std::log2(screen.y / ref.y));
}

}  // namespace

WorldLabels::WorldLabels() {
  labels_.reserve(256);
}

void WorldLabels::Begin() {
  labels_.clear();
}

void WorldLabels::Add(const Component& component, const Graphic& graphic, const FrameView& view) {
  const auto* text = dynamic_cast<const eng::Text*>(&component);
  const auto* image = text ? nullptr : dynamic_cast<const Image*>(&component);
  if (!text && !image) return;
  const SceneObject& object = component.object();
  if (UnderCanvas(object)) return;
  // The same projection as the meshes, so a label stays on its object; w is the depth.
  const glm::vec4 clip = view.viewProjection * glm::vec4(object.transform().position(), 1.0f);
  if (clip.w < view.nearPlane || clip.w > view.farPlane) return;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  Label l;
  l.depth = clip.w;
  l.order = count();
  l.screen = glm::vec2(view.origin) + (ndc * 0.5f + 0.5f) * glm::vec2(view.size);
  l.text = text;
  l.image = image;
  l.graphic = &graphic;
  l.rect = object.GetComponent<RectTransform>();
  labels_.push_back(l);
}

void WorldLabels::Emit(UiBatch& ui, const FrameView& view) {
  // Far to near; equal depths (a badge and its label) keep the order they were gathered in.
  std::sort(labels_.begin(), labels_.end(), [](const Label& a, const Label& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  const glm::vec2 screen(view.size);
  const float canvasScale = CanvasScale(screen);
  // Screen pixels per world unit at depth 1: the projection's y scale over half the height.
  const float pixelsPerUnit = view.projection[1][1] * 0.5f * screen.y;
  for (const Label& l : labels_) {
    const eng::Text* text = l.text;
    glm::vec2 size, pivot(0.5f);
    float scale;
    if (l.rect) {
      size = l.rect->size();
      pivot = l.rect->pivot;
      scale = canvasScale;
    } else {
      size = text ? glm::vec2(kDefaultTextWidth, static_cast<float>(text->fontSize) * 1.5f)
                  : kDefaultImageSize;
      scale = pixelsPerUnit / l.depth / kReferencePixelsPerUnit;
    }
    const glm::vec2 lo = l.screen - pivot * size * scale;
    const glm::vec2 hi = lo + size * scale;
    const std::array<glm::vec2, 4> corners{lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
    if (text) {
      TextStyle style = TextStyle::Of(*text);
      if (style.outline.a <= 0.0f) {
        // Over the scene any background can show behind a label; a dark rim keeps it readable.
        style.outline = kDefaultOutline;
        style.outlineWidth = style.size * kOutlinePerSize;
      }
      ui.Text(corners, size, text->text, style);
    } else {
      ui.Sprite(corners, l.image->sprite, l.graphic->color);
    }
  }
}

}  // namespace eng
