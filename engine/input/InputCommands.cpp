/*
 * Scripted input goes through the same raw feed as real input: a command reads its arguments,
 * feeds Input and then advances frames so that the input step picks the change up before the next
 * command runs. Presses and key-downs stay in force across commands until something feeds the
 * release. The object forms turn a scene path into a screen point and then share the code of the
 * plain forms. Missing objects, cameras or keys end the command with a ScenarioError before
 * anything is fed.
 */
#include "engine/input/InputCommands.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/CommandTable.h"
#include "engine/core/NumberArg.h"
#include "engine/core/StopFlag.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng {
namespace {

using Args = CommandTable::Args;

// The lower bound of 1 also keeps Move from dividing by zero.
long Frames(const std::string& s) {
  return WholeArg(s, "N", 1, kMaxCommandSteps);
}

Input& InputOf(ScenarioContext& ctx) {
  Input* input = ctx.world.GetSystem<Input>();
  if (!input) throw ScenarioError("no Input system in this world");
  return *input;
}

// Gives the object's place at the time of the call, in the pixels FeedPointer takes. An object
// that moves afterwards is not followed.
glm::vec2 ObjectOnScreen(ScenarioContext& ctx, const std::string& path) {
  SceneObject* o = ctx.world.FindPath(path);
  if (!o) throw ScenarioError("no object at '" + path + "'");
  Camera* camera = Camera::Main(ctx.world);
  if (!camera) throw ScenarioError("no camera on an object tagged \"MainCamera\"");
  const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position());
  if (p.z <= 0.0f) throw ScenarioError("'" + path + "' is behind the main camera");
  return {p.x, p.y};
}

void Press(ScenarioContext& ctx, glm::vec2 at) {
  InputOf(ctx).FeedPointer(0, at, true);
  ctx.advanceFrames(1);
}

// Each state needs its own frame: the first reports the touch as Began, the second as Ended.
void Tap(ScenarioContext& ctx, glm::vec2 at) {
  Input& input = InputOf(ctx);
  input.FeedPointer(0, at, true);
  ctx.advanceFrames(1);
  input.FeedPointer(0, at, false);
  ctx.advanceFrames(1);
}

// Slides in a straight line from the last fed position and keeps the pointer up or down as it was,
// so it drags only after a press. From x 100 to 200 in 4 frames it feeds 125, 150, 175 and 200.
void Move(ScenarioContext& ctx, glm::vec2 to, long frames) {
  Input& input = InputOf(ctx);
  const glm::vec2 from = input.fedPosition(0);
  const bool down = input.fedDown(0);
  // A run told to stop leaves the slide where it is, as the frame loop would.
  for (long i = 1; i <= frames && !StopFlagRaised(); ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(frames);
    input.FeedPointer(0, from + (to - from) * f, down);
    ctx.advanceFrames(1);
  }
}

// The bounds match Input::kMaxFingers, whose last finger is 9.
int Finger(const std::string& s) {
  return static_cast<int>(WholeArg(s, "FINGER", 0, 9));
}

// k has no value until KeyFromName succeeds, so it must not be read before that check.
Key KeyArg(const std::string& name) {
  Key k;
  if (!KeyFromName(name, k)) throw ScenarioError("no key named '" + name + "'");
  return k;
}

}  // namespace

void AddInputCommands(CommandTable& s) {
  s.AddCommand("tap", 2, 2, "tap X Y", [](ScenarioContext& ctx, const Args& a) {
    Tap(ctx, {FloatArg(a[0], "X"), FloatArg(a[1], "Y")});
  });
  s.AddCommand("press", 2, 2, "press X Y", [](ScenarioContext& ctx, const Args& a) {
    Press(ctx, {FloatArg(a[0], "X"), FloatArg(a[1], "Y")});
  });
  s.AddCommand("move", 3, 3, "move X Y N", [](ScenarioContext& ctx, const Args& a) {
    Move(ctx, {FloatArg(a[0], "X"), FloatArg(a[1], "Y")}, Frames(a[2]));
  });
  s.AddCommand("release", 0, 2, "release [X Y]", [](ScenarioContext& ctx, const Args& a) {
    // The table accepts 0 to 2 arguments, which lets a lone X through; it has to be refused before
    // a[1] is read.
    if (a.size() == 1) throw ScenarioError("release takes no position or both X and Y");
    Input& input = InputOf(ctx);
    // Without a position the pointer lifts where it was last fed, so the release adds no movement.
    const glm::vec2 at =
        a.empty() ? input.fedPosition(0) : glm::vec2(FloatArg(a[0], "X"), FloatArg(a[1], "Y"));
    input.FeedPointer(0, at, false);
    ctx.advanceFrames(1);
  });
  // Another finger beside the primary one, for holding two things at once.
  s.AddCommand(
      "press-finger", 3, 3, "press-finger FINGER X Y", [](ScenarioContext& ctx, const Args& a) {
        InputOf(ctx).FeedPointer(Finger(a[0]), {FloatArg(a[1], "X"), FloatArg(a[2], "Y")}, true);
        ctx.advanceFrames(1);
      });
  s.AddCommand("release-finger", 1, 1, "release-finger FINGER",
               [](ScenarioContext& ctx, const Args& a) {
                 Input& input = InputOf(ctx);
                 const int finger = Finger(a[0]);
                 // For a finger never fed, fedPosition gives the primary pointer's position, and
                 // the release makes no touch because no press is pending.
                 input.FeedPointer(finger, input.fedPosition(finger), false);
                 ctx.advanceFrames(1);
               });
  s.AddCommand("press-object", 1, 1, "press-object PATH",
               [](ScenarioContext& ctx, const Args& a) { Press(ctx, ObjectOnScreen(ctx, a[0])); });
  s.AddCommand("move-object", 2, 2, "move-object PATH N", [](ScenarioContext& ctx, const Args& a) {
    // The target is worked out once, before the first step, even if the object moves during the
    // slide.
    Move(ctx, ObjectOnScreen(ctx, a[0]), Frames(a[1]));
  });
  s.AddCommand("tap-object", 1, 1, "tap-object PATH",
               [](ScenarioContext& ctx, const Args& a) { Tap(ctx, ObjectOnScreen(ctx, a[0])); });
  // The key stays held through later commands until key-up names it.
  s.AddCommand("key-down", 1, 1, "key-down NAME", [](ScenarioContext& ctx, const Args& a) {
    InputOf(ctx).FeedKey(KeyArg(a[0]), true);
    ctx.advanceFrames(1);
  });
  s.AddCommand("key-up", 1, 1, "key-up NAME", [](ScenarioContext& ctx, const Args& a) {
    InputOf(ctx).FeedKey(KeyArg(a[0]), false);
    ctx.advanceFrames(1);
  });
}

}  // namespace eng
