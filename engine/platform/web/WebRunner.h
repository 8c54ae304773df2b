#pragma once

#include "engine/platform/FrameClock.h"

namespace eng {

class Renderer;
class WebCanvas;
class WebEvents;
class World;

// The frame loop in the browser: one world frame per animation frame at the real (capped)
// frame time, the canvas refitted after a resize or a turn. The page going hidden pauses the
// game (it shows its pause) and runs the quit hooks, since a hidden page may be closed
// without another call: that is where the board is saved.
class WebRunner {
 public:
  WebRunner(World& world, WebCanvas& canvas, Renderer& renderer, WebEvents& events);
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;

  // Hands the loop to the browser and returns; everything named here must live on.
  void Start();
  void Frame();
  // Pauses and saves; once until the next frame, however many ways the page says it left.
  void Hide();

  long frames() const { return frames_; }
  // Milliseconds from the page's start to the end of the first frame; 0 before it.
  double firstFrameMs() const { return firstFrameMs_; }

 private:
  World& world_;
  WebCanvas& canvas_;
  Renderer& renderer_;
  WebEvents& events_;
  FrameClock clock_;
  long frames_ = 0;
  double firstFrameMs_ = 0.0;
  bool hidden_ = false;
};

}  // namespace eng
