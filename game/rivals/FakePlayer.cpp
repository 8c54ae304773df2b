/*
 * Runs one marker through a repeating shuffle that sets its online state, sometimes swaps its
 * identity and picks its next move. The shuffle only sets target_ and moving_; a separate
 * end-of-frame routine does the stepping, so a new target redirects a move already under way.
 * OnFirstFrame must record firstPos before any shuffle, since each target is worked out from it.
 */
#include "game/rivals/FakePlayer.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

const glm::vec4 kFlagOnline{1.0f, 1.0f, 1.0f, 1.0f};
// Same white tint with less alpha, so an offline flag fades but keeps its colours.
const glm::vec4 kFlagOffline{1.0f, 1.0f, 1.0f, 0.4f};

// The engine's vector equality: closer than 1e-5.
bool VectorsEqual(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b) < 1e-5f;
}

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxDelta) {
  const glm::vec3 d = to - from;
  const float dist = glm::length(d);
  // Returning the target itself prevents overshoot, avoids dividing by zero and lets the mover's
  // equality test end the move.
  if (dist <= maxDelta || dist == 0.0f) return to;
  return from + d / dist * maxDelta;
}

}  // namespace

void FakePlayer::Reflect(eng::FieldVisitor& v) {
  v("nameOfPlayer", nameOfPlayer)("nameString", nameString)("onlineOflineImage", onlineOflineImage)(
      "onlineColor", onlineColor)("offlineColor", offlineColor)("speed", speed)(
      "firstPos", firstPos)("maxRandomMovement", maxRandomMovement)(
      "minRandomMovement", minRandomMovement)("online", online)("flags", flags)(
      "canvasPart", canvasPart)("loading", loading)("flag", flag);
}

std::string FakePlayer::MakeName(int number) {
  return "PL-" + std::to_string(number);
}

// With firstPos 10 and d = -3, a marker at 12 would reach 9 and is sent to 10, while one at 14 is
// sent to 7.
float FakePlayer::TargetZ(float firstPos, float currentZ, float d) {
  return currentZ + d < firstPos ? firstPos : firstPos + d;
}

void FakePlayer::OnFirstFrame() {
  online = true;
  NewName();
  firstPos = transform().localPosition().z;
  RandomizeMovement();
  onlineOflineImage->color = onlineColor;
  // The end of the range is never drawn, so the index stays inside the list; flags must not be
  // empty.
  flag = flags[world().sceneryRandom().Range(0, static_cast<int>(flags.size()))];
  // No other flag is hidden here, unlike in ChangePlayer, so the rest have to start out hidden.
  flag->object().SetActive(true);
}

void FakePlayer::RandomizeMovement() {
  // The shuffle repeats in place: step 5's stop-and-restart keeps one routine running, and an
  // offline step's stop of the shuffle is undone by that same restart.
  randomizeRoutine = StartRoutine(
      eng::Routine()
          .Then([this] { return eng::Wait::Seconds(world().sceneryRandom().Range(3.0f, 9.5f)); })
          .Then([this] {
            const int offlineDraw = world().sceneryRandom().Range(0, 20);
            const int changeDraw = world().sceneryRandom().Range(0, 20);
            Shuffle(offlineDraw, changeDraw);
            return eng::Wait::Seconds(world().sceneryRandom().Range(3.0f, 9.5f)).Again();
          }));
}

// An offline spell lasts until a later shuffle draws something other than 1, so at least one full
// wait of 3 seconds or more.
void FakePlayer::Shuffle(int offlineDraw, int changeDraw) {
  if (offlineDraw == 1) {
    loading->SetActive(true);
    flag->color = kFlagOffline;
    online = false;
    onlineOflineImage->color = offlineColor;
    StopMovement();
  } else {
    loading->SetActive(false);
    flag->color = kFlagOnline;
    online = true;
    onlineOflineImage->color = onlineColor;
  }

  if (changeDraw == 1) {
    // The name and flag change while the canvas part is hidden, and ChangePlayer shows it again.
    // The delay of 2 seconds is shorter than the 3 second minimum between shuffles.
    Invoke("ChangePlayer", kChangeSeconds, [this] { ChangePlayer(); });
    canvasPart->SetActive(false);
  }

  // Ends any move in progress for both outcomes; only an online player is given a new target.
  StopMovement();
  if (online) {
    const float d = world().sceneryRandom().Range(minRandomMovement, maxRandomMovement);
    const glm::vec3 current = transform().localPosition();
    GoToPos({current.x, current.y, TargetZ(firstPos, current.z, d)});
  }
}

void FakePlayer::GoToPos(glm::vec3 targetPos) {
  target_ = targetPos;
  moving_ = true;
  // One mover a marker, started again only after a hide ended it: a move allocates nothing.
  if (RoutineRunning(goPosRoutine)) return;
  goPosRoutine = StartRoutine(eng::Routine().WaitEndOfFrame().Then([this] {
    // Once the target is reached the routine keeps looping idle, ready for the next GoToPos.
    if (moving_) {
      const float step = speed * world().time().deltaTime;
      transform().SetLocalPosition(MoveTowards(transform().localPosition(), target_, step));
      moving_ = !VectorsEqual(transform().localPosition(), target_);
    }
    return eng::Wait::EndOfFrame().Again();
  }));
}

void FakePlayer::ChangePlayer() {
  canvasPart->SetActive(true);
  NewName();
  // All are hidden before the draw, which may pick the same flag again.
  for (auto& f : flags)
    f->object().SetActive(false);
  flag = flags[world().sceneryRandom().Range(0, static_cast<int>(flags.size()))];
  flag->object().SetActive(true);
}

void FakePlayer::NewName() {
  // The range gives 10000000 to 99999998, so the number has eight digits every time.
  nameOfPlayer = MakeName(world().sceneryRandom().Range(kNameMin, kNameEnd));
  nameString->text = nameOfPlayer;
}

void FakePlayer::StopMovement() {
  // Clears only the flag; the mover routine stays alive and target_ keeps its old value.
  moving_ = false;
}

}  // namespace game
