#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace eng {

// The page's canvas (#canvas) with a WebGL2 context: the browser's stand-in for Window. It
// fills the page in portrait (a wider page gets a centred portrait strip) at the device's
// own pixels, so a phone at device pixel ratio 3 draws three pixels per CSS pixel.
class WebCanvas {
 public:
  // Portrait, like the phone the game is made for: width over height at most this.
  static constexpr float kMaxAspect = 9.0f / 16.0f;

  // The canvas, or null with `error` saying why (no WebGL2 in this browser).
  static std::unique_ptr<WebCanvas> Open(std::string& error);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Fits the canvas to the page again; true when its size changed.
  bool Fit();
  // Size in CSS pixels (pointer positions) and in drawable pixels.
  glm::ivec2 windowSize() const { return cssSize_; }
  glm::ivec2 drawableSize() const { return pixelSize_; }
  const std::string& description() const { return description_; }

 private:
  WebCanvas() = default;

  int context_ = 0;
  glm::ivec2 cssSize_{1};
  glm::ivec2 pixelSize_{1};
  std::string description_;
};

}  // namespace eng
