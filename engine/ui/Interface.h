#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ptr.h"
#include "engine/core/Screen.h"

namespace eng {

class Button;
class Canvas;
class Component;
class Graphic;
class RectTransform;
class SceneObject;
class World;

// The screen-space interface: fits every canvas to the screen's safe area, routes the primary
// pointer to buttons, and answers whether a screen point is over an element, so a press on the
// interface never counts as a tap on the track. Screen pixels have the origin at the bottom left, y
// up.
class Interface : public FrameSystem {
 public:
  // One drawable element: its component (an Image or a Text), the graphic part and its rectangle
  // (null when the object has none; such an element neither draws nor catches the pointer).
  struct Element {
    Component* component = nullptr;
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
  };

  explicit Interface(World& world) : world_(&world) {}

  // Without an Input system the screen keeps this size (default 1080 x 1920).
  void SetScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
  void SetSafeInsets(const SafeInsets& insets) { insets_ = insets; }
  glm::vec2 screenSize() const { return screenSize_; }
  // Where the canvases lie: the viewport less the insets (Screen.h).
  ScreenRect safeArea() const { return Screen::SafeArea(screenSize_, insets_); }

  // After the Input system's step: takes its screen size, insets and primary pointer, and installs
  // the over-interface query into it once.
  void ReadInput(World& world) override;

  // Fits the canvases to the screen; when a canvas changes size its elements keep their
  // anchored positions. Only a change of the screen, the hierarchy or a canvas's settings
  // lays them out again.
  void Layout();
  // The primary pointer at this moment: a press and a later release on the same clickable
  // button clicks it.
  void HandlePointer(glm::vec2 position, bool down);
  // True when an active raycast-target element is under the point.
  bool IsOverElement(glm::vec2 position) const;
  // The topmost raycast-target element under the point, or none.
  const Element* ElementAt(glm::vec2 position) const;
  // The button a press on that point reaches: the first on the hit element or its ancestors.
  Button* ButtonAt(glm::vec2 position) const;

  // Every shown element of every active canvas, in drawing order: canvases by sort order
  // (ties in hierarchy order), inside each one hierarchy order, parents before children.
  // Kept until something changes in a canvas's tree (objects, shown flags, components switched
  // on or off), a canvas comes or goes or one's sorting changes, so a frame's hit tests and
  // drawing share one list; valid until the next call.
  const std::vector<Element>& Elements() const;

  Button* pressedButton() const { return pressed_.get(); }

 private:
  // A canvas drawn on its own: a top-level one, or a nested one that overrides the sorting.
  struct Layer {
    SceneObject* root = nullptr;
    int order = 0;
  };
  // A canvas as the kept elements were built with it.
  struct Built {
    const Canvas* canvas = nullptr;
    const SceneObject* root = nullptr;
    uint64_t treeVersion = 0;
    int order = 0;
    bool overrideSorting = false;
  };
  bool ElementsCurrent() const;
  void FindLayers() const;
  void Collect(SceneObject& object, bool layerRoot) const;
  void CollectRects(SceneObject& object, std::vector<RectTransform*>& out);
  void FindCanvases() const;
  void FitCanvas(Canvas& canvas);

  World* world_;
  glm::vec2 screenSize_{Screen::kDefaultWidth, Screen::kDefaultHeight};
  SafeInsets insets_;
  bool queryInstalled_ = false;
  bool pointerDown_ = false;
  Ptr<Button> pressed_;
  mutable std::vector<Element> elements_;
  mutable std::vector<Layer> layers_;
  // The canvases of live objects, in the order their objects were made, and how they were
  // when the elements were last built.
  mutable std::vector<Canvas*> canvases_;
  mutable std::vector<Built> built_;
  mutable uint64_t canvasesVersion_ = ~uint64_t{0};
  uint64_t laidOutVersion_ = ~uint64_t{0};
  ScreenRect laidOutArea_{glm::vec2(0.0f), glm::vec2(-1.0f)};
  std::vector<RectTransform*> relayout_;
  std::vector<glm::vec2> anchored_;
};

}  // namespace eng
