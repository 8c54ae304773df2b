#pragma once

namespace game {

// An upgrader's drag state: resting on a slot, held by the finger, flying back to its slot.
enum class MoveState : int { idle = 0, dragging = 1, goingPos = 2 };

}  // namespace game
