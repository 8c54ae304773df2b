/*
 * Creates the WebGL2 context on the page's canvas and keeps the canvas sized to the page. Opening
 * makes the context current, reads its description and does the first fit; later fits are up to
 * the caller, after the page changes.
 */
#include "engine/platform/web/WebCanvas.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr const char* kCanvas = "#canvas";

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Open(std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = false;
  attrs.depth = true;
  attrs.stencil = false;
  attrs.antialias = false;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    error = "this browser gives no WebGL2 context";
    return nullptr;
  }
  // glGetString below needs a current context.
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->context_ = static_cast<int>(context);
  canvas->description_ = GlString(GL_VERSION) + " | " + GlString(GL_RENDERER);
  canvas->Fit();
  return canvas;
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Fit() {
  double pageW = 0.0;
  double pageH = 0.0;
  emscripten_get_element_css_size("body", &pageW, &pageH);
  pageW = std::max(pageW, 1.0);
  pageH = std::max(pageH, 1.0);
  const double cssW = std::min(pageW, pageH * kMaxAspect);
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
  const glm::ivec2 css{static_cast<int>(std::lround(cssW)), static_cast<int>(std::lround(pageH))};
  // Rounded from the exact width, not from the rounded CSS size: a page of 1600 by 900 at ratio 2
  // gives 506.25 CSS pixels and so 1012.5, rounded to 1013.
  const glm::ivec2 pixels{static_cast<int>(std::lround(cssW * ratio)),
                          static_cast<int>(std::lround(pageH * ratio))};
  // Both sizes count, since the pixel ratio can change alone. Leaving early also matters because
  // setting a canvas's size clears it.
  if (css == cssSize_ && pixels == pixelSize_) return false;
  emscripten_set_element_css_size(kCanvas, cssW, pageH);
  emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
  cssSize_ = glm::max(css, glm::ivec2(1));
  pixelSize_ = glm::max(pixels, glm::ivec2(1));
  return true;
}

}  // namespace eng
