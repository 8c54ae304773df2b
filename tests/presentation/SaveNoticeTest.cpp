#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/JsonStore.h"
#include "engine/ui/Text.h"
#include "game/presentation/SaveNotice.h"

namespace {

using Health = eng::PrefStore::Health;

// The notice follows the store's latest save: shown with its reason while saves fail, empty
// once one works.
TEST(SaveNoticeTest, ShowsWhySavesFailAndClearsWhenOneWorks) {
  eng::Log::SetEcho(false);
  Health answer = Health::ok;
  eng::JsonStore store("", [&answer](const std::string&) { return answer; });
  eng::World world(store);
  auto& text = world.CreateObject("SaveNotice").AddComponent<eng::Text>();
  text.object().AddComponent<game::SaveNotice>();
  const auto frame = [&] {
    store.SetInt("frames", store.GetInt("frames") + 1);
    world.Frame(1.0f / 60.0f);
    // The runner's commit; Sync skips the backoff, so each frame's outcome is seen at once.
    store.Sync();
    world.Frame(1.0f / 60.0f);
  };
  frame();
  EXPECT_EQ(text.text, "");
  const struct {
    Health health;
    const char* says;
  } cases[] = {{Health::full, "the device is full"},
               {Health::blocked, "storage is blocked in this browser"},
               {Health::failed, "the save cannot be written"},
               {Health::ok, ""}};
  for (const auto& c : cases) {
    answer = c.health;
    frame();
    EXPECT_EQ(text.text.find("Progress is not being saved") == 0, c.health != Health::ok);
    EXPECT_NE(text.text.find(c.says), std::string::npos) << text.text;
  }
  world.Shutdown();
}

}  // namespace
