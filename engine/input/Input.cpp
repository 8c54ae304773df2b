/*
 * Raw pointer and key feeds are stored as they arrive and turned once a frame into a fixed
 * snapshot that the queries read. A feed records the latest state and latches each press or
 * release it sees as pending. ReadInput then uses up those latches, moving a finger or key by at
 * most one step per call, so short presses are not lost between frames. The Get functions and
 * pointer flags keep their answers until the next ReadInput, while fedPosition and fedDown show
 * the feed itself at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Checked.h"

namespace eng {
namespace {

// Read in both directions, by KeyName and KeyFromName. A Key without a row prints as "?" and
// cannot be looked up by name.
constexpr std::pair<Key, const char*> kKeyNames[] = {
    {Key::Up, "up"},       {Key::Down, "down"},     {Key::Left, "left"},     {Key::Right, "right"},
    {Key::W, "w"},         {Key::A, "a"},           {Key::S, "s"},           {Key::D, "d"},
    {Key::Space, "space"}, {Key::Escape, "escape"}, {Key::Return, "return"}, {Key::C, "c"},
    {Key::E, "e"},         {Key::F, "f"},           {Key::H, "h"},           {Key::O, "o"},
    {Key::P, "p"},         {Key::Q, "q"},           {Key::T, "t"},           {Key::F1, "f1"},
};

}  // namespace

const char* KeyName(Key key) {
  for (const auto& [k, name] : kKeyNames) {
    if (k == key) return name;
  }
  return "?";
}

// Ignores case and leaves key untouched when it returns false. The lambda takes unsigned char
// because tolower is undefined for negative char values.
bool KeyFromName(const std::string& name, Key& key) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [k, n] : kKeyNames) {
    if (lower == n) {
      key = k;
      return true;
    }
  }
  return false;
}

Input::Input() {
  raw_.reserve(10);
  touches_.reserve(10);
}

// Finds the finger's entry or inserts one. Entries are never removed, and an insertion can move
// the others, so the reference holds only until the next new finger.
Input::RawPointer& Input::Raw(int fingerId) {
  for (RawPointer& r : raw_) {
    if (r.fingerId == fingerId) return r;
  }
  RawPointer r;
  r.fingerId = fingerId;
  // Kept in finger order so touches come out in the same order every run.
  auto at = std::lower_bound(raw_.begin(), raw_.end(), fingerId,
                             [](const RawPointer& p, int id) { return p.fingerId < id; });
  return *raw_.insert(at, r);
}

const Input::RawPointer* Input::FindRaw(int fingerId) const {
  for (const RawPointer& r : raw_) {
    if (r.fingerId == fingerId) return &r;
  }
  return nullptr;
}

void Input::FeedPointer(int fingerId, glm::vec2 position, bool down) {
  if (tap_) tap_->FedPointer(fingerId, position, down);
  RawPointer& r = Raw(fingerId);
  r.position = position;
  // Edges are judged against the last fed state, so feeding the same state again latches nothing.
  // Down then up between two frames leaves both flags set with down false.
  if (down && !r.down) r.pressPending = true;
  if (!down && r.down) r.releasePending = true;
  r.down = down;
}

void Input::FeedKey(Key key, bool down) {
  // Count is the length of keys_, so using it as an index would read one past the end.
  if (key == Key::Count) return;
  if (tap_) tap_->FedKey(key, down);
  KeyState& k = keys_[static_cast<size_t>(key)];
  if (down && !k.raw) k.pressPending = true;
  if (!down && k.raw) k.releasePending = true;
  k.raw = down;
}

void Input::ReadInput(World&) {
  touches_.clear();
  pointerDown_ = pointerUp_ = false;
  const ScreenRect playable = SafeArea(screenSize_, insets_);
  for (RawPointer& r : raw_) {
    Touch t;
    t.fingerId = r.fingerId;
    t.position = r.position;
    if (!r.touching) {
      // A refused press is forgotten, so a finger held down and slid into the playable area still
      // has no pending press and stays ignored until it is pressed again.
      if (!r.pressPending || !playable.Contains(r.position)) {
        // A press in the bars or under a notch, and later its release, make no touch.
        r.pressPending = r.releasePending = false;
        continue;
      }
      // releasePending is left alone: a finger pressed and lifted between frames gives Began now
      // and Ended on the next call.
      r.pressPending = false;
      r.touching = true;
      t.phase = TouchPhase::Began;
    } else if (r.releasePending || !r.down) {
      r.releasePending = false;
      r.touching = false;
      t.phase = TouchPhase::Ended;
      t.deltaPosition = r.position - r.reported;
    } else {
      t.deltaPosition = r.position - r.reported;
      t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    // Set on every reported touch, Began included, so the next delta starts from this touch and
    // not from where an earlier one ended.
    r.reported = r.position;
    touches_.push_back(t);
    if (r.fingerId == 0) {
      pointerDown_ = t.phase == TouchPhase::Began;
      pointerUp_ = t.phase == TouchPhase::Ended;
    }
  }
  // The position follows the feed even for a press that made no touch; held follows the touch and
  // is already false in the frame that reports Ended.
  if (const RawPointer* primary = FindRaw(0)) {
    pointerPosition_ = primary->position;
    pointerHeld_ = primary->touching;
  }
  for (KeyState& k : keys_) {
    k.wentDown = k.wentUp = false;
    // As with touches, one change per call: a key tapped between frames is held and wentDown now,
    // then wentUp on the next call.
    if (!k.held && k.pressPending) {
      k.pressPending = false;
      k.held = k.wentDown = true;
    } else if (k.held && (k.releasePending || !k.raw)) {
      k.releasePending = false;
      k.held = false;
      k.wentUp = true;
    }
  }
}

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    // A negative index is reported as the largest size_t instead of being converted from its own
    // value.
    ThrowOutOfRange(index < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(index),
                    touches_.size());
  }
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetKey(Key k) const {
  return k != Key::Count && keys_[static_cast<size_t>(k)].held;
}
bool Input::GetKeyDown(Key k) const {
  return k != Key::Count && keys_[static_cast<size_t>(k)].wentDown;
}
bool Input::GetKeyUp(Key k) const {
  return k != Key::Count && keys_[static_cast<size_t>(k)].wentUp;
}

// Two keys for one direction count once and opposite directions cancel: Up with W gives 1, Up with
// S gives 0. An unknown name throws.
float Input::GetAxis(const std::string& name) const {
  auto axis = [&](Key plus1, Key plus2, Key minus1, Key minus2) {
    const float plus = (GetKey(plus1) || GetKey(plus2)) ? 1.0f : 0.0f;
    const float minus = (GetKey(minus1) || GetKey(minus2)) ? 1.0f : 0.0f;
    return plus - minus;
  };
  if (name == "Vertical") return axis(Key::Up, Key::W, Key::Down, Key::S);
  if (name == "Horizontal") return axis(Key::Right, Key::D, Key::Left, Key::A);
  if (name == "Jump") return GetKey(Key::Space) ? 1.0f : 0.0f;
  throw CallError("input axis '" + name + "' is not set up");
}

bool Input::IsOverInterface(int fingerId) const {
  if (!interfaceQuery_) return false;
  // This frame's touch position comes first; a finger without a touch falls back to its fed
  // position, and one never fed answers false.
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return interfaceQuery_(t.position);
  }
  const RawPointer* r = FindRaw(fingerId);
  return r && interfaceQuery_(r->position);
}

void Input::SetInterfaceQuery(std::function<bool(glm::vec2 screenPosition)> query) {
  interfaceQuery_ = std::move(query);
}

glm::vec2 Input::fedPosition(int fingerId) const {
  const RawPointer* r = FindRaw(fingerId);
  return r ? r->position : pointerPosition_;
}

bool Input::fedDown(int fingerId) const {
  const RawPointer* r = FindRaw(fingerId);
  return r && r->down;
}

}  // namespace eng
