/*
 * Plays the merge board on behalf of a scenario: purchases go through a button's own click, and a
 * move is a series of pointer samples with frames run between them. The board commands find their
 * objects when they run, not when they are registered, so they act on the scene of that moment. A
 * missing object or an unclickable button becomes a ScenarioError that names it. The drag can also
 * be called directly, with the caller supplying the function that runs frames.
 */
#include "game/board/BoardCommands.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/NumberArg.h"
#include "engine/core/StopFlag.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Scenario.h"
#include "engine/ui/Button.h"
#include "game/board/GameplayController.h"
#include "game/board/IncomeButton.h"
#include "game/board/Upgrader.h"

namespace game {

namespace {

eng::SceneObject& ObjectAt(eng::World& w, const std::string& path) {
  eng::SceneObject* o = w.FindPath(path);
  if (!o) throw eng::ScenarioError("no object at '" + path + "'");
  return *o;
}

// An upgrader's object, or the active upgrader sitting on the dock at `path`.
eng::SceneObject& UpgraderAt(eng::World& w, const std::string& path) {
  eng::SceneObject& o = ObjectAt(w, path);
  if (o.GetComponent<Upgrader>()) return o;
  for (Upgrader* u : w.FindObjectsOfType<Upgrader>()) {
    // Matched by the dock it belongs to, not by where it is, so an upgrader away from its slot is
    // still found through that slot's path.
    if (u->targetDock == &o) return u->object();
  }
  throw eng::ScenarioError("no upgrader at or on '" + path + "'");
}

GameplayController& Board(eng::World& w) {
  GameplayController* c = w.FindObjectOfType<GameplayController>();
  if (!c) throw eng::ScenarioError("no GameplayController in the scene");
  return *c;
}

void Press(eng::Button* button, const char* what) {
  if (!button || !button->Clickable()) {
    throw eng::ScenarioError(std::string(what) + " is not clickable");
  }
  button->Click();
}

}  // namespace

void DragWithPointer(eng::World& world, const std::function<void(long)>& advance,
                     eng::SceneObject& from, eng::SceneObject& to, long steps) {
  eng::Input& input = eng::Deref(world.GetSystem<eng::Input>(), "Input");
  const eng::Camera& cam = eng::Deref(eng::Camera::Main(world), "main camera");
  // Both screen points are taken once, before the press, so the path stays straight even if an
  // object or the camera moves during the drag.
  const glm::vec2 a = glm::vec2(cam.WorldToScreenPoint(from.transform().position()));
  const glm::vec2 b = glm::vec2(cam.WorldToScreenPoint(to.transform().position()));
  // The press gets a frame of its own at the start point before the pointer moves.
  input.FeedPointer(0, a, true);
  advance(1);
  // A run told to stop lifts the finger where it is, as the frame loop stops.
  for (long i = 1; i <= steps && !eng::StopFlagRaised(); ++i) {
    // With 12 steps, i = 3 puts the pointer a quarter of the way and i = 12 on the target. An
    // uninterrupted default drag runs 1 + 12 + 3 + 1 = 17 frames.
    input.FeedPointer(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)), true);
    advance(1);
  }
  // Long enough for a physics step at the drop point, so its triggers have been seen.
  advance(3);
  input.FeedPointer(0, b, false);
  advance(1);
}

void AddBoardCommands(eng::Scenario& s) {
  s.AddCommand("board-drag", 2, 3, "board-drag FROM TO [STEPS]",
               [](eng::ScenarioContext& ctx, const eng::Scenario::Args& args) {
                 eng::SceneObject& from = UpgraderAt(ctx.world, args[0]);
                 eng::SceneObject& to = ObjectAt(ctx.world, args[1]);
                 // At least one step, so the pointer reaches the target while still pressed.
                 const long steps = args.size() > 2
                                        ? eng::WholeArg(args[2], "STEPS", 1, eng::kMaxCommandSteps)
                                        : 12;
                 DragWithPointer(ctx.world, ctx.advanceFrames, from, to, steps);
               });
  s.AddCommand("board-buy", 0, 0, "board-buy",
               [](eng::ScenarioContext& ctx, const eng::Scenario::Args&) {
                 Press(Board(ctx.world).spawnerButton.get(), "the buy button");
               });
  s.AddCommand("board-buy-ad", 0, 0, "board-buy-ad",
               [](eng::ScenarioContext& ctx, const eng::Scenario::Args&) {
                 // CheckSpawnable shows this button in place of the plain one when a dock is free,
                 // the money falls short and a rewarded video is available.
                 Press(Board(ctx.world).spawnerButtonWithAdd.get(), "the rewarded buy button");
               });
  s.AddCommand("board-income", 0, 0, "board-income",
               [](eng::ScenarioContext& ctx, const eng::Scenario::Args&) {
                 IncomeButton& income =
                     eng::Deref(Board(ctx.world).incomebtn.get(), "IncomeButton");
                 // The same Button that CheckUpgradable enables or greys out, as both components
                 // sit on one object.
                 Press(income.object().GetComponent<eng::Button>(), "the income button");
               });
}

}  // namespace game
