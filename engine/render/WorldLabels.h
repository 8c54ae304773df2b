#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/FrameView.h"

namespace eng {

class Component;
class Graphic;
class Image;
class RectTransform;
class Text;
class UiBatch;

// Texts and images that hang on 3D objects rather than on a canvas: a badge over an upgrader,
// a money popup over the car. Each is drawn flat on the screen at its object's projected
// position, far ones first, after the scene and below the screen-space interface. Texts are
// outlined (a dark rim unless they set their own), so they read over any background.
class WorldLabels {
 public:
  // Reference pixels per world unit for a label with no RectTransform: a 40-pixel text is
  // 0.16 units tall, so it grows and shrinks with its distance like the object it marks.
  static constexpr float kReferencePixelsPerUnit = 250.0f;
  // The layout box of a label with no RectTransform, in reference pixels; a text's height
  // follows its font size.
  static constexpr glm::vec2 kDefaultImageSize{40.0f, 40.0f};
  static constexpr float kDefaultTextWidth = 400.0f;
  // A text with no outline of its own gets this one, its width a share of the font size.
  static constexpr glm::vec4 kDefaultOutline{0.05f, 0.05f, 0.08f, 0.9f};
  static constexpr float kOutlinePerSize = 0.07f;

  WorldLabels();

  void Begin();
  // Takes an Image or a Text (the caller passes only enabled ones on active objects) when no
  // canvas is on its object or above it and it lies between the camera's clip planes.
  void Add(const Component& component, const Graphic& graphic, const FrameView& view);
  // Appends the taken labels to the interface batch, far to near.
  void Emit(UiBatch& ui, const FrameView& view);
  int count() const { return static_cast<int>(labels_.size()); }

 private:
  struct Label {
    float depth = 0.0f;
    int order = 0;
    glm::vec2 screen{0.0f};
    const Text* text = nullptr;    // null for an image
    const Image* image = nullptr;  // null for a text
    const Graphic* graphic = nullptr;
    const RectTransform* rect = nullptr;
  };

  std::vector<Label> labels_;
};

}  // namespace eng
