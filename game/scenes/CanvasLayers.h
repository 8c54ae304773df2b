#pragma once

namespace eng {
class Canvas;
class SceneObject;
}  // namespace eng

namespace game {

// The interface's layers, bottom to top: a higher layer draws over a lower one and takes
// every press inside its panels first. The HUD is never above a panel.
enum class CanvasLayer : int {
  hud = 0,             // the level HUD, the level number
  questionOffer = 10,  // a question mark's offer on the track
  flowPanels = 20,     // the level-2 offer, the success and fail panels
  settings = 30,       // the settings panel and its restart question
  pause = 40,          // the pause panel
  splash = 50,         // the start-up splash
};

// Makes `object` a canvas on `layer` (sorted on its own even inside another canvas), scaled
// so the 1080 x 1920 layout fits inside any screen.
eng::Canvas& OnLayer(eng::SceneObject& object, CanvasLayer layer);

}  // namespace game
