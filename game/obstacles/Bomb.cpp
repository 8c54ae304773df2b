/*
 * Times a bomb's flight and lets it collapse the walls it hits on the way. A hit does not end the
 * flight: only the timer started in OnEnable does, so one bomb can strike several walls.
 */
#include "game/obstacles/Bomb.h"

#include "engine/core/Checked.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "game/flow/Tags.h"
#include "game/obstacles/BallWall.h"
#include "game/obstacles/Bomber.h"
#include "game/obstacles/StonePart.h"
#include "game/presentation/Juice.h"

namespace game {

void Bomb::Reflect(eng::FieldVisitor& v) {
  v("bomber", bomber)("level", level);
}

void Bomb::OnEnable() {
  Invoke("GetInactive", kFlightTime, [this] { GetInactive(); });
}

void Bomb::GetInactive() {
  Juice::Cue(world(), JuiceCue::bomb, transform().position());
  object().SetActive(false);
  // Bomber::Fire also takes from the back, so the last bomb to return is the next to fly.
  bomber->bombs.emplace_back(&object());
}

void Bomb::OnCollisionEntry(const eng::Collision& collision) {
  if (!collision.object) return;
  eng::SceneObject& other = *collision.object;
  if (other.CompareTag(tag::kStonePart)) {
    BallWall& wall = *eng::Deref(other.GetComponent<StonePart>(), "StonePart on a wall part").stone;
    // Equal levels are enough: a level 2 bomb brings down walls of level 1 and 2, but not 3.
    if (level >= wall.level) wall.DetachAll();
  } else if (other.CompareTag(tag::kStone)) {
    eng::Log::Write("out");
    BallWall& wall = eng::Deref(other.GetComponent<BallWall>(), "BallWall on the wall");
    if (level >= wall.level) {
      wall.DetachAll();
      eng::Log::Write("in");
    }
  }
}

}  // namespace game
