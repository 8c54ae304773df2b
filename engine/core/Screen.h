#pragma once

#include <string>

#include <glm/glm.hpp>

namespace eng {

class World;

// An axis-aligned rectangle in pixels: the lower-left corner and the size.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + 0.5f * size; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const ScreenRect&) const = default;
};

// Pixels at each edge of the screen that the device keeps for itself: a notch or a camera
// hole at the top, a home indicator at the bottom.
struct SafeInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
  bool operator==(const SafeInsets&) const = default;
};

// The screen's size in pixels, origin at the bottom left, and its safe-area insets. The input
// system knows them (the platform feeds it there); the camera, below input, reads them through
// this interface.
//
// The game is a portrait one: on a screen wider than 3:4 it draws in the viewport, a centred
// rectangle of 3:4, and the bars beside it carry nothing. The safe area is the part of the
// viewport clear of the insets; the interface lays itself out in it.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual glm::vec2 screenSize() const = 0;
  virtual SafeInsets safeInsets() const { return {}; }

  // Until the platform says otherwise, and always when headless: a portrait phone.
  static constexpr float kDefaultWidth = 1080.0f;
  static constexpr float kDefaultHeight = 1920.0f;
  // The widest shape the game draws in, width over height.
  static constexpr float kWidestAspect = 3.0f / 4.0f;

  // Whole pixels, so the renderer and the camera agree on every edge.
  static ScreenRect Viewport(glm::vec2 screen);
  // The viewport less the insets; the whole viewport when the insets would leave too little.
  static ScreenRect SafeArea(glm::vec2 screen, const SafeInsets& insets);
  // Insets leave a usable area when they keep at least half the screen's width and height.
  static bool Usable(glm::vec2 screen, const SafeInsets& insets);
  // "TOP,RIGHT,BOTTOM,LEFT" in pixels; "" or what is wrong with it.
  static std::string ParseInsets(const std::string& text, glm::vec2 screen, SafeInsets& out);

  // The first system that knows the screen, or the default.
  static glm::vec2 SizeIn(const World& world);
  static ScreenRect ViewportIn(const World& world);
  static ScreenRect SafeAreaIn(const World& world);
};

}  // namespace eng
