/*
 * Tests eng::Toggle together with the button on its object: a click flips the state, tells the
 * listeners and shows or hides the mark. One test builds the objects through a scene, the other
 * adds a toggle without a button straight to the world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace {

struct ToggleWorld {
  eng::MemoryStore store;
  eng::World world{store};
  ToggleWorld() { eng::Log::SetEcho(false); }
  // Shuts the world down while both members still exist; the store, declared first, is destroyed
  // last.
  ~ToggleWorld() { world.Shutdown(); }
};

TEST(ToggleTest, EachClickFlipsTheStateTellsItAndShowsTheMark) {
  ToggleWorld w;
  eng::SceneObject* built = nullptr;
  // Built as a scene is, so the fields are in place before the creation hook.
  w.world.SetSceneList({{"Toggle", [&built](eng::World& world) {
                           built = &world.CreateObject("Toggle");
                           built->AddComponent<eng::Button>();
                           eng::SceneObject& mark = world.CreateObject("Checkmark", built);
                           built->AddComponent<eng::Toggle>().graphic = &mark;
                         }}});
  // The builder runs here and sets the pointer that the next lines use.
  w.world.LoadSceneNow(0);
  eng::Button& button = *built->GetComponent<eng::Button>();
  eng::Toggle& toggle = *built->GetComponent<eng::Toggle>();
  eng::SceneObject& mark = *w.world.FindPath("Toggle/Checkmark");
  EXPECT_FALSE(mark.activeSelf()) << "off: the mark is hidden from the start";
  std::vector<bool> heard;
  toggle.onValueChanged.Add(toggle, "Heard", [&heard](bool on) { heard.push_back(on); });

  button.Click();
  EXPECT_TRUE(toggle.isOn);
  EXPECT_TRUE(mark.activeSelf());
  button.Click();
  EXPECT_FALSE(toggle.isOn);
  EXPECT_FALSE(mark.activeSelf());
  toggle.SetIsOn(false);  // no change, nothing to tell
  toggle.SetIsOn(true);
  // Two clicks and one real change by code; the repeated false was not reported.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST(ToggleTest, WithoutAButtonItSaysSoAndStillSwitchesByCode) {
  ToggleWorld w;
  // Must exist before the component is added, to catch what is logged while it is being created.
  eng::LogCapture log;
  auto& toggle = w.world.CreateObject("Lonely").AddComponent<eng::Toggle>();
  toggle.isOn = true;
  EXPECT_TRUE(log.Contains("Toggle on Lonely has no Button"));
  toggle.SetIsOn(false);  // no mark set: nothing to show
  EXPECT_FALSE(toggle.isOn);
}

}  // namespace
