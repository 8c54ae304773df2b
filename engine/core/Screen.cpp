/*
 * Works out which part of the screen the game draws in and which part its interface may use.
 * SafeArea starts from Viewport and cuts the insets off it; Usable is the test that both it and
 * ParseInsets put to the insets. The functions ending in In take the size and insets from the
 * world's systems through Find.
 */
#include "engine/core/Screen.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"

namespace eng {
namespace {

const Screen* Find(const World& world) {
  for (const auto& system : world.systems()) {
    if (const auto* screen = dynamic_cast<const Screen*>(system.get())) return screen;
  }
  return nullptr;
}

}  // namespace

ScreenRect Screen::Viewport(glm::vec2 screen) {
  // A screen of 0x0 counts as 1x1, so the rectangle never comes out empty.
  const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
  if (s.x <= s.y * kWidestAspect) return {glm::vec2(0.0f), s};
  // 1920x1080 gives a width of 810 (1080 * 0.75) and a left edge at 555, half of the 1110 left
  // over.
  const float width = std::max(1.0f, std::floor(s.y * kWidestAspect));
  return {{std::floor((s.x - width) * 0.5f), 0.0f}, {width, s.y}};
}

bool Screen::Usable(glm::vec2 screen, const SafeInsets& i) {
  const bool finite = std::isfinite(i.top) && std::isfinite(i.right) && std::isfinite(i.bottom) &&
                      std::isfinite(i.left);
  const bool positive = i.top >= 0.0f && i.right >= 0.0f && i.bottom >= 0.0f && i.left >= 0.0f;
  // Opposite insets count together: on 1080x1920, top plus bottom may reach 960.
  return finite && positive && i.left + i.right <= 0.5f * screen.x &&
         i.top + i.bottom <= 0.5f * screen.y;
}

ScreenRect Screen::SafeArea(glm::vec2 screen, const SafeInsets& insets) {
  const ScreenRect view = Viewport(screen);
  if (!Usable(screen, insets)) return view;
  // Insets run from the screen's edges, not the viewport's: with a viewport starting at x = 555, a
  // left inset of 100 lies within the bar and cuts nothing.
  const glm::vec2 lo = glm::max(view.min, glm::vec2(insets.left, insets.bottom));
  const glm::vec2 hi = glm::min(view.max(), screen - glm::vec2(insets.right, insets.top));
  // Tiny screens end here: on 1x1 a top inset of 0.5 is usable but leaves only half a pixel.
  if (hi.x - lo.x < 1.0f || hi.y - lo.y < 1.0f) return view;
  return {lo, hi - lo};
}

std::string Screen::ParseInsets(const std::string& text, glm::vec2 screen, SafeInsets& out) {
  const std::string usage =
      "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels, four numbers 0 or more, not '" + text +
      "'";
  std::array<float, 4> v{};
  // strtod, not from_chars: the browser's library has no floating-point from_chars.
  const char* p = text.c_str();
  const char* end = p + text.size();
  for (size_t i = 0; i < v.size(); ++i) {
    // strtod would skip leading blanks by itself, so they are refused here.
    if (p == end || std::isspace(static_cast<unsigned char>(*p))) return usage;
    char* next = nullptr;
    const double d = std::strtod(p, &next);
    if (next == p || !std::isfinite(d) || d < 0.0 || d > 1e6) return usage;
    v[i] = static_cast<float>(d);
    p = next;
    if (i + 1 < v.size()) {
      if (p == end || *p != ',') return usage;
      ++p;
    }
  }
  if (p != end) return usage;
  const SafeInsets insets{v[0], v[1], v[2], v[3]};
  if (!Usable(screen, insets)) {
    return "--safe-area " + text + " leaves too little of a " +
           std::to_string(static_cast<int>(screen.x)) + "x" +
           std::to_string(static_cast<int>(screen.y)) +
           " screen: the insets may take at most half its width and half its height";
  }
  // Written on success only: after an error the caller's insets are unchanged.
  out = insets;
  return "";
}

glm::vec2 Screen::SizeIn(const World& world) {
  const Screen* screen = Find(world);
  return screen ? screen->screenSize() : glm::vec2(kDefaultWidth, kDefaultHeight);
}

ScreenRect Screen::ViewportIn(const World& world) {
  return Viewport(SizeIn(world));
}

ScreenRect Screen::SafeAreaIn(const World& world) {
  const Screen* screen = Find(world);
  if (!screen) return Viewport({kDefaultWidth, kDefaultHeight});
  return SafeArea(screen->screenSize(), screen->safeInsets());
}

}  // namespace eng
