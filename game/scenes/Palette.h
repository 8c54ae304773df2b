#pragma once

#include <glm/glm.hpp>

namespace game::palette {

// One colour per part level, so a glance tells levels apart: grey, white, green, blue, purple.
inline glm::vec4 Level(int l) {
  static const glm::vec4 colors[] = {{0.45f, 0.45f, 0.48f, 1.0f},
                                     {0.95f, 0.95f, 0.95f, 1.0f},
                                     {0.25f, 0.85f, 0.35f, 1.0f},
                                     {0.25f, 0.50f, 1.00f, 1.0f},
                                     {0.72f, 0.30f, 0.95f, 1.0f}};
  return colors[l < 0 ? 0 : (l > 4 ? 4 : l)];
}

inline const glm::vec4 kWheel{0.12f, 0.12f, 0.14f, 1.0f};
inline const glm::vec4 kNitro{0.90f, 0.22f, 0.15f, 1.0f};
inline const glm::vec4 kEngine{0.40f, 0.50f, 0.62f, 1.0f};
inline const glm::vec4 kRoller{0.95f, 0.78f, 0.15f, 1.0f};
inline const glm::vec4 kDigger{0.98f, 0.50f, 0.08f, 1.0f};
inline const glm::vec4 kChain{0.72f, 0.72f, 0.78f, 1.0f};
inline const glm::vec4 kCarBody{0.15f, 0.45f, 0.95f, 1.0f};
inline const glm::vec4 kGlass{0.75f, 0.90f, 1.00f, 1.0f};
inline const glm::vec4 kRoad{0.33f, 0.33f, 0.36f, 1.0f};
inline const glm::vec4 kGrass{0.36f, 0.68f, 0.30f, 1.0f};
inline const glm::vec4 kStripe{0.95f, 0.95f, 0.90f, 1.0f};
inline const glm::vec4 kGold{1.00f, 0.80f, 0.20f, 1.0f};
inline const glm::vec4 kFlame{1.00f, 0.55f, 0.10f, 1.0f};
inline const glm::vec4 kDust{0.78f, 0.68f, 0.52f, 0.8f};
inline const glm::vec4 kChrome{0.80f, 0.82f, 0.86f, 1.0f};
inline const glm::vec4 kTrim{0.12f, 0.13f, 0.16f, 1.0f};  // bumpers, trims, window frames
inline const glm::vec4 kHeadlight{1.00f, 0.95f, 0.70f, 1.0f};
inline const glm::vec4 kTaillight{0.90f, 0.10f, 0.10f, 1.0f};
inline const glm::vec4 kBrick{0.72f, 0.36f, 0.26f, 1.0f};
inline const glm::vec4 kMortar{0.80f, 0.76f, 0.68f, 1.0f};
inline const glm::vec4 kKerbRed{0.88f, 0.18f, 0.16f, 1.0f};
inline const glm::vec4 kShadow{0.0f, 0.0f, 0.05f, 0.38f};  // blob shadows on the ground
inline const glm::vec4 kSkin{1.00f, 0.88f, 0.74f, 1.0f};   // the hint hand

// Interface colours: buttons by what they do, and the dark ink of outlines and plates.
inline const glm::vec4 kGo{0.20f, 0.70f, 0.30f, 1.0f};       // buy, next, close, resume
inline const glm::vec4 kVideo{0.20f, 0.45f, 0.90f, 1.0f};    // watch, rewarded, settings rows
inline const glm::vec4 kSpend{0.90f, 0.60f, 0.20f, 1.0f};    // income, map
inline const glm::vec4 kDecline{0.45f, 0.45f, 0.50f, 1.0f};  // no thanks, cancel
inline const glm::vec4 kDanger{0.80f, 0.25f, 0.25f, 1.0f};   // restart
inline const glm::vec4 kInk{0.04f, 0.05f, 0.08f, 0.9f};

}  // namespace game::palette
