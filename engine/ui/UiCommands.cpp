/*
 * Adds two scenario commands that work on interface objects found by path. A click passes the same
 * hit test as a finger and then goes through Input, so a hidden or covered button fails the
 * command instead of being pressed behind the player's back. The text check only reads. Both
 * report failure by throwing ScenarioError.
 */
#include "engine/ui/UiCommands.h"

#include "engine/core/CommandTable.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// Builds the path from the root down by recursion: the parent's path, a slash, then this name.
std::string PathOf(const SceneObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

SceneObject& ObjectAt(World& world, const std::string& path) {
  SceneObject* o = world.FindPath(path);
  if (!o) throw ScenarioError("no object at '" + path + "'");
  return *o;
}

void Click(ScenarioContext& ctx, const CommandTable::Args& a) {
  SceneObject& o = ObjectAt(ctx.world, a[0]);
  Button* button = o.GetComponent<Button>();
  if (!button) throw ScenarioError("no Button on '" + a[0] + "'");
  if (!o.activeInHierarchy() || !button->enabled()) {
    throw ScenarioError("the button '" + a[0] + "' is hidden");
  }
  Interface* ui = ctx.world.GetSystem<Interface>();
  if (!ui) throw ScenarioError("click needs the Interface system");
  RectTransform* rect = o.GetComponent<RectTransform>();
  if (!rect) throw ScenarioError("the button '" + a[0] + "' has no RectTransform");
  // Brings the rectangles up to date before the centre is read and hit-tested.
  ui->Layout();
  // The press must reach this button, and a non-interactable one ignores it.
  const glm::vec2 centre = rect->screenRect().center();
  if (ui->ButtonAt(centre) != button) {
    const Interface::Element* top = ui->ElementAt(centre);
    if (!top) throw ScenarioError("nothing on screen takes a press on '" + a[0] + "'");
    throw ScenarioError("the button '" + a[0] + "' is covered: '" +
                        PathOf(top->component->object()) + "' takes the press");
  }
  Input* input = ctx.world.GetSystem<Input>();
  if (!input) throw ScenarioError("click needs the Input system");
  // Pressed and released at its centre as a finger would, so a recording keeps it.
  input->FeedPointer(0, centre, true);
  // The press gets a frame of its own; released in the same frame, the button might never be seen
  // held.
  ctx.advanceFrames(1);
  input->FeedPointer(0, centre, false);
  ctx.advanceFrames(1);
}

void CheckText(ScenarioContext& ctx, const CommandTable::Args& a) {
  SceneObject& o = ObjectAt(ctx.world, a[0]);
  const Text* text = o.GetComponent<Text>();
  // The object's own Text wins; a label further down is read only without one.
  if (!text) text = o.GetComponentInChildren<Text>(true);
  if (!text) throw ScenarioError("no Text on '" + a[0] + "' or its children");
  if (text->text != a[1]) {
    throw ScenarioError("check failed: " + a[0] + " text: expected \"" + a[1] + "\", actual \"" +
                        text->text + "\"");
  }
}

}  // namespace

// The handlers index their arguments directly, so these counts must cover what they read: a[0] for
// click, a[0] and a[1] for check-text.
void AddUiCommands(CommandTable& s) {
  s.AddCommand("click", 1, 1, "click OBJECT_PATH", Click);
  s.AddCommand("check-text", 2, 2, "check-text OBJECT_PATH EXPECTED", CheckText);
}

}  // namespace eng
