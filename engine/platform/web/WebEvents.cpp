/*
 * Feeds the page's touches, mouse, keys, visibility and size changes to Input as the browser
 * reports them, between frames. Listen registers free functions with the WebEvents as their user
 * pointer, and these call its methods back. Pointers are turned into drawable pixels with the
 * scale from the last SetSizes and go through FeedPointer, so the filter and the ignore flag apply
 * to them. Focus loss and resizes are only flagged in the callbacks and wait for the frame loop to
 * take them.
 */
#include "engine/platform/web/WebEvents.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/input/Input.h"

namespace eng {
namespace {

constexpr const char* kCanvas = "#canvas";

// KeyboardEvent.code names, so the keys sit where they do on any layout.
constexpr std::pair<const char*, eng::Key> kKeys[] = {
    {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right}, {"Space", Key::Space},    {"Escape", Key::Escape},
    {"Enter", Key::Return},
};

// The page's safe-area insets in CSS pixels, top, right, bottom, left: the shell keeps
// env(safe-area-inset-*) in custom properties on the root element.
EM_JS(double, PageInset, (int edge), {
  const names = [ '--safe-top', '--safe-right', '--safe-bottom', '--safe-left' ];
  const v = getComputedStyle(document.documentElement).getPropertyValue(names[edge]);
  return Math.max(parseFloat(v) || 0, 0);
});

WebEvents& Self(void* user) {
  return *static_cast<WebEvents*>(user);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers this event is not about; without the skip, one finger's lift
    // would release the others too.
    if (!t.isChanged) continue;
    Self(user).Touch(t.identifier, {static_cast<float>(t.targetX), static_cast<float>(t.targetY)},
                     down);
  }
  // Handled here: no scrolling, no zoom and no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  if (e->button != 0) return EM_FALSE;
  WebEvents& events = Self(user);
  const glm::vec2 at{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) events.Mouse(at, true);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) events.Mouse(at, false);
  // Bit 0 of `buttons` is the left button: if its release was missed, the next move without it
  // ends the drag.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) events.Mouse(at, (e->buttons & 1) != 0);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  // Only the first press of a held key counts, not the browser's auto-repeat.
  if (e->repeat) return EM_FALSE;
  Self(user).Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden) Self(user).Hidden();
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  Self(user).Resized();
  return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
  Self(user).Resized();
  return EM_FALSE;
}

void Listen(WebEvents* self) {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, OnMouse);
  // Moves and the release anywhere on the page, so a drag that leaves the canvas ends.
  emscripten_set_mousemove_callback(window, self, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(window, self, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(window, self, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(window, self, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(self, EM_TRUE, OnVisibility);
  emscripten_set_resize_callback(window, self, EM_TRUE, OnResize);
  emscripten_set_orientationchange_callback(self, EM_TRUE, OnOrientation);
}

}  // namespace

// The slots have no initial value, so they are filled before a callback can search them.
WebEvents::WebEvents(Input& input) : input_(input) {
  fingers_.fill(kFree);
  Listen(this);
}

WebEvents::~WebEvents() {
  // The callbacks hold a raw pointer to this object, so they must go first. This removes every
  // listener set through Emscripten's HTML5 API, not just those from Listen.
  emscripten_html5_remove_all_event_listeners();
}

std::unique_ptr<WindowEvents> OpenWindowEvents(Input& input) {
  return std::make_unique<WebEvents>(input);
}

void WebEvents::Pump(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  SetSizes(windowSize, drawableSize);
}

// Sizes are held to at least 1, so an empty canvas cannot divide by zero. The insets come last
// because they use css_ and scale_.
void WebEvents::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  css_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
  const glm::vec2 drawable = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
  scale_ = drawable / css_;
  input_.SetScreenSize(drawable);
  if (insetsStale_) ReadInsets();
}

void WebEvents::ReadInsets() {
  insetsStale_ = false;
  double pageW = 0.0;
  double pageH = 0.0;
  emscripten_get_element_css_size("body", &pageW, &pageH);
  // The canvas is centred across the page and as tall as it: a side inset counts only where it
  // reaches past the margin beside the canvas.
  const float margin = std::max(0.0f, 0.5f * (static_cast<float>(pageW) - css_.x));
  // With a 400 wide page, a 360 wide canvas and scale 3, the margin is 20: an inset of 44 leaves
  // 24, or 72 pixels, and one of 15 leaves 0.
  const auto side = [margin](double inset) {
    return std::max(0.0f, static_cast<float>(inset) - margin);
  };
  SafeInsets insets;
  insets.top = static_cast<float>(PageInset(0)) * scale_.y;
  insets.right = side(PageInset(1)) * scale_.x;
  insets.bottom = static_cast<float>(PageInset(2)) * scale_.y;
  insets.left = side(PageInset(3)) * scale_.x;
  input_.SetSafeInsets(insets);
}

bool WebEvents::TakeFocusLoss() {
  return std::exchange(focusLost_, false);
}

bool WebEvents::TakeResize() {
  return std::exchange(resized_, false);
}

glm::vec2 WebEvents::ToPixels(glm::vec2 css) const {
  // CSS y runs down from the top: at height 640 and scale 3, y 100 becomes (640 - 100) * 3 = 1620.
  return {css.x * scale_.x, (css_.y - css.y) * scale_.y};
}

void WebEvents::Pointer(int finger, glm::vec2 position, bool down) {
  FeedPointer(input_, finger, position, down);
}

// Browser touch ids are arbitrary, so each keeps one small slot until it lifts. The whole array is
// searched for the id before a free slot is claimed, or a finger in a later slot could get a
// second one. Gives -1 for an unknown id without `claim`, or when all slots are taken.
int WebEvents::FingerSlot(long id, bool claim) {
  int free = -1;
  for (int i = 0; i < kFingers; ++i) {
    const long held = fingers_[static_cast<size_t>(i)];
    if (held == id) return i;
    if (held == kFree && free < 0) free = i;
  }
  if (!claim || free < 0) return -1;
  fingers_[static_cast<size_t>(free)] = id;
  return free;
}

void WebEvents::Touch(long id, glm::vec2 css, bool down) {
  const int slot = FingerSlot(id, down);
  if (slot < 0) return;
  Pointer(slot, ToPixels(css), down);
  // Freed only after the release is fed, so a new touch can reuse the number.
  if (!down) fingers_[static_cast<size_t>(slot)] = kFree;
}

void WebEvents::Mouse(glm::vec2 css, bool down) {
  // A move with no button held while no press was seen is just hovering.
  if (!down && !mouseDown_) return;
  mouseDown_ = down;
  Pointer(0, ToPixels(css), down);
}

void WebEvents::Key(const char* code, bool down) {
  for (const auto& [name, key] : kKeys) {
    if (std::strcmp(name, code) == 0) input_.FeedKey(key, down);
  }
}

void WebEvents::Hidden() {
  focusLost_ = true;
  for (int i = 0; i < kFingers; ++i) {
    if (fingers_[static_cast<size_t>(i)] == kFree) continue;
    fingers_[static_cast<size_t>(i)] = kFree;
    // No position comes with a hidden page, so each release is fed where the finger was last.
    Pointer(i, input_.fedPosition(i), false);
  }
  if (mouseDown_) {
    mouseDown_ = false;
    Pointer(0, input_.fedPosition(0), false);
  }
  // Last, so the handler runs with the pointers already released.
  if (onHidden) onHidden();
}

}  // namespace eng
