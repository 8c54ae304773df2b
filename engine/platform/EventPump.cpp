/*
 * Turns SDL events into the engine's Input: keys, pointers, controller buttons and sticks. Pump
 * sets the sizes first, since pointer positions are scaled by them, then empties SDL's queue; an
 * event for which eventFilter returns true doesn't reach Handle. Mouse and touch both end up in
 * drawable pixels with y growing upward, and the mouse shares pointer 0 with the first finger
 * slot. Closing the window or losing focus sets a flag, and losing focus also releases a held
 * mouse button.
 */
#include "engine/platform/EventPump.h"

#include <algorithm>
#include <utility>

#include "engine/input/Input.h"

namespace eng {
namespace {

// Handle ignores keyboard keys that are missing from this table, so a new key needs an entry here.
constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},     {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},   {SDLK_w, Key::W},           {SDLK_a, Key::A},
    {SDLK_s, Key::S},           {SDLK_d, Key::D},           {SDLK_SPACE, Key::Space},
    {SDLK_ESCAPE, Key::Escape}, {SDLK_RETURN, Key::Return}, {SDLK_c, Key::C},
    {SDLK_e, Key::E},           {SDLK_f, Key::F},           {SDLK_h, Key::H},
    {SDLK_o, Key::O},           {SDLK_p, Key::P},           {SDLK_q, Key::Q},
    {SDLK_t, Key::T},           {SDLK_F1, Key::F1},
};

// Leaves `key` untouched when the code isn't in the table.
bool KeyFor(SDL_Keycode code, Key& key) {
  for (const auto& [sdl, k] : kKeys) {
    if (sdl == code) {
      key = k;
      return true;
    }
  }
  return false;
}

// A stick pushed past a third of its travel counts as the arrow key.
constexpr int kStickThreshold = 32767 / 3;

// The pump built last. A pump clears this only if it is still the current one, so destroying an
// older pump doesn't unset a newer one.
EventPump* gCurrent = nullptr;

}  // namespace

std::unique_ptr<WindowEvents> OpenWindowEvents(Input& input) {
  return std::make_unique<EventPump>(input);
}

EventPump::EventPump(Input& input) : input_(input) {
  controllers_.reserve(4);
  // Controllers are optional: no subsystem (no devices, no udev) just means none.
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  gCurrent = this;
}

EventPump::~EventPump() {
  if (gCurrent == this) gCurrent = nullptr;
  // Controllers must be closed before their subsystem shuts down.
  for (SDL_GameController* c : controllers_)
    SDL_GameControllerClose(c);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

EventPump* EventPump::Current() {
  return gCurrent;
}

void EventPump::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // At least 1 each way, so a window of size 0 can't cause a division by zero in scale_.
  windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
  drawable_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
  // A 1600x1200 drawable in an 800x600 window gives (2, 2).
  scale_ = drawable_ / windowSize_;
  input_.SetScreenSize(drawable_);
}

void EventPump::Pump(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  SetSizes(windowSize, drawableSize);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!eventFilter || !eventFilter(e)) Handle(e);
  }
}

void EventPump::Pointer(int finger, glm::vec2 position, bool down) {
  FeedPointer(input_, finger, position, down);
}

// Maps SDL's finger ids to small pointer slots. A finger keeps its slot until it lifts, and only a
// finger going down may claim one. Returns -1 for an unknown finger or when all slots are taken.
int EventPump::FingerSlot(SDL_FingerID id, bool claim) {
  for (int i = 0; i < kFingers; ++i) {
    if (fingerUsed_[static_cast<size_t>(i)] && fingers_[static_cast<size_t>(i)] == id) return i;
  }
  if (!claim) return -1;
  for (int i = 0; i < kFingers; ++i) {
    if (!fingerUsed_[static_cast<size_t>(i)]) {
      fingerUsed_[static_cast<size_t>(i)] = true;
      fingers_[static_cast<size_t>(i)] = id;
      return i;
    }
  }
  return -1;
}

// Controller buttons act as keyboard keys; a button without a case returns before anything is fed.
void EventPump::ControllerButton(int button, bool down) {
  Key key = Key::Count;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      key = Key::Space;
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      key = Key::Escape;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      key = Key::Return;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      key = Key::Up;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      key = Key::Down;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      key = Key::Left;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      key = Key::Right;
      break;
    default:
      return;
  }
  input_.FeedKey(key, down);
}

// Both keys of an axis are fed on each event, so a stick that returns to the centre or crosses
// over lets go of the old key. The threshold is 10922: x at -12000 presses Left and releases
// Right, and x at 5000 releases both.
void EventPump::ControllerAxis(int axis, int value) {
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    input_.FeedKey(Key::Left, value < -kStickThreshold);
    input_.FeedKey(Key::Right, value > kStickThreshold);
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    // SDL's stick y grows downward.
    input_.FeedKey(Key::Up, value < -kStickThreshold);
    input_.FeedKey(Key::Down, value > kStickThreshold);
  }
}

void EventPump::WindowEvent(int event) {
  if (event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
  if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED ||
      event == SDL_WINDOWEVENT_HIDDEN) {
    focusLost_ = true;
    // A button held as the window goes away is never seen coming up: let go of it now.
    if (mouseDown_) {
      mouseDown_ = false;
      // The window event carries no position, so the release happens where the pointer was last
      // fed.
      Pointer(0, input_.fedPosition(0), false);
    }
  }
}

// Added devices come as a device index, removed ones as an instance id.
void EventPump::ControllerDevice(int which, bool added) {
  if (added) {
    // A controller that fails to open is left out of the list.
    if (SDL_GameController* c = SDL_GameControllerOpen(which)) controllers_.push_back(c);
  } else if (SDL_GameController* c = SDL_GameControllerFromInstanceID(which)) {
    // Taken out of the list before closing, so the destructor doesn't close it a second time.
    controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), c),
                       controllers_.end());
    SDL_GameControllerClose(c);
  }
}

void EventPump::Handle(const SDL_Event& e) {
  // From window units with y down to drawable pixels with y up: in an 800x600 window at scale 2,
  // (100, 50) becomes (200, 1100).
  auto mouse = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * scale_.x,
                     (windowSize_.y - static_cast<float>(y)) * scale_.y);
  };
  // SDL gives touches as fractions of the window, so scale_ isn't needed: (0.25, 0.25) on a
  // 1600x1200 drawable becomes (400, 900).
  auto touch = [&](float x, float y) {
    return glm::vec2(x * drawable_.x, (1.0f - y) * drawable_.y);
  };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      WindowEvent(e.window.event);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can also report a touch as a mouse event. Those are skipped, or one finger would be
      // fed twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      Pointer(0, mouse(e.button.x, e.button.y), mouseDown_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves are fed with the button up too, so Input can follow a hovering mouse.
      Pointer(0, mouse(e.motion.x, e.motion.y), mouseDown_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      // A finger that found no free slot is ignored until it lifts and goes down again.
      if (slot < 0) break;
      const bool down = e.type != SDL_FINGERUP;
      Pointer(slot, touch(e.tfinger.x, e.tfinger.y), down);
      // Freed only after the lift is fed, so the slot's next finger starts from a released
      // pointer.
      if (!down) fingerUsed_[static_cast<size_t>(slot)] = false;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key = Key::Count;
      if (KeyFor(e.key.keysym.sym, key)) input_.FeedKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerDevice(e.cdevice.which, e.type == SDL_CONTROLLERDEVICEADDED);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      ControllerAxis(e.caxis.axis, e.caxis.value);
      break;
    default:
      break;
  }
}

}  // namespace eng
