#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Screen.h"

namespace eng {

// The placement of an interface element inside its parent's rectangle, in pixels of the
// canvas's reference resolution. The anchors are fractions of the parent rectangle; the pivot a
// fraction of this one. The object's transform holds the pivot's local position, so moving the
// transform moves the element (a hand that follows the finger sets its world position in screen
// pixels); `anchoredPosition` is that position seen from the anchors.
class RectTransform : public ComponentOf<RectTransform> {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  // The size minus the anchors' share of the parent's size; with both anchors equal, the size.
  glm::vec2 sizeDelta{100.0f};
  // A backdrop on a canvas: it is drawn and takes the pointer out to the viewport's edges, past
  // the safe area the canvas keeps to; its size and its children keep to the anchors.
  bool bleed = false;

  void Reflect(FieldVisitor& v) override {
    v("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("sizeDelta", sizeDelta)(
        "bleed", bleed);
  }

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  // The rectangle's size in reference pixels.
  glm::vec2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  // Keeps the anchors and changes sizeDelta so the rectangle gets this size.
  void SetSize(glm::vec2 s);
  void SetWidth(float w) { SetSize({w, height()}); }
  void SetHeight(float h) { SetSize({width(), h}); }

  // The rectangle in the object's own space: the pivot is at the origin. A bleeding one reaches
  // past its size by the canvas's bleed.
  ScreenRect localRect() const;
  // The four corners in screen pixels (lower left, upper left, upper right, lower right),
  // through the transforms of the object and its ancestors, the canvas's included.
  std::array<glm::vec2, 4> ScreenCorners() const;
  // The bounding box of the corners in screen pixels.
  ScreenRect screenRect() const;
  // Whether a screen point lies on the element, rotation and scale included.
  bool ContainsScreenPoint(glm::vec2 p) const;

  // The parent's rectangle size in its own space, or none when the parent is no interface
  // element; a canvas's size counts.
  bool ParentSize(glm::vec2& out) const;
  // Where the anchors put the pivot in the parent's space, before anchoredPosition.
  glm::vec2 AnchorReference() const;
};

}  // namespace eng
