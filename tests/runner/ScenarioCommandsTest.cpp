/*
 * Runs short scenario scripts inside the test process against a small hand-built world, and
 * compares the first error returned with the one expected. Parse errors and run errors come back
 * through the same string, so a case need not say at which stage it fails. The world's objects
 * carry values that differ from the defaults, which lets the state dump test at the end reuse it
 * and tell real values from unset ones. Frames advance only when a script asks for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/RenderSettings.h"
#include "engine/runner/Scenario.h"
#include "engine/runner/StateDump.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Toggle.h"

namespace {

// A component with a reference to another component, for clearing it by script.
class Probe : public eng::ComponentOf<Probe> {
 public:
  eng::Ptr<eng::Light> light;
  // The name given here is the one a script writes after the dot, as in Probe.light.
  void Reflect(eng::FieldVisitor& v) override { v("light", light); }
};

// Two roots named "A" (the second switched on), a child "A/B" with a probe and a lamp.
struct CommandWorld {
  // Must stay above the world, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  eng::MemoryStore store;
  eng::World world{store};
  eng::SceneObject* first = nullptr;
  eng::SceneObject* second = nullptr;
  eng::SceneObject* child = nullptr;

  CommandWorld() {
    eng::Log::SetEcho(false);
    world.AddSystem(std::make_unique<eng::RenderSettings>());
    first = &world.CreateObject("A");
    second = &world.CreateObject("A");
    child = &world.CreateObject("B", first);
    // The reference is set so that a script clearing Toggle.graphic has something to clear.
    first->AddComponent<eng::Toggle>().graphic = child;
    second->AddComponent<eng::Toggle>().isOn = true;
    child->AddComponent<Probe>().light = &child->AddComponent<eng::Light>();
    auto& lamp = child->AddComponent<eng::MeshRenderer>();
    lamp.material().SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    // The parent keeps its default rotation here, so the child's local and world angles both come
    // to 90 about y.
    child->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    child->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  }
  // Shuts the world down while the store is still alive.
  ~CommandWorld() { world.Shutdown(); }

  // "" when the script ran through, else its first failure.
  std::string Run(const std::string& text) {
    // The scenario is new for each call but the world is not, so a time scale or flag set by one
    // script still holds in the next.
    eng::Scenario s;
    if (std::string error = s.Parse(text, "t.txt"); !error.empty()) return error;
    // The script asks for frames through this callback, which steps the world n times by 0.02
    // seconds.
    eng::ScenarioContext ctx{world,
                             [this](long n) {
                               for (long i = 0; i < n; ++i)
                                 world.Frame(0.02f);
                             },
                             0.02f,
                             "",
                             0,
                             false};
    return s.Run(ctx);
  }
};

TEST(ScenarioCommandsTest, ObjectsActiveFlagsFieldsAndTimeScale) {
  // A path without an index means the first match, so A and A[0] both find the toggle that is off,
  // and A[1] the one that is on; A[2] is past the end. 1e300 and -1e39 exceed a float, whose limit
  // is about 3.4e38, and get the range message rather than the 0 to 100 one.
  struct Case {
    std::string script;
    std::string failure;  // empty: the script passes
  } cases[] = {
      {"set-active A/B false\ncheck-active A/B false\n", ""},
      {"set-active A false\ncheck-active A/B false\n", ""},  // hidden through its parent
      {"check-active A/B false\n",
       "t.txt:1: check failed: A/B active in hierarchy: expected false, actual true"},
      {"set-active A maybe\n", "expected true or false, not 'maybe'"},
      {"check-active Nowhere true\n", "no object at 'Nowhere'"},
      {"check-field Nowhere Toggle.isOn false\n", "no object at 'Nowhere'"},
      {"check-field A Light.intensity 1\n", "no Light on the object at 'A'"},
      {"check-field A Toggle.colour 1\n", "Toggle has no field 'colour'"},
      {"check-field A Toggle.isOn false\ncheck-field A[0] Toggle.isOn false\n"
       "check-field A[1] Toggle.isOn true\n",
       ""},
      {"check-field A[2] Toggle.isOn true\n", "no object at 'A[2]'"},
      {"check-field #999999 Toggle.isOn true\n", "no object at '#999999'"},
      {"set-field A Toggle.graphic null\ncheck-field A Toggle.graphic null\n", ""},
      {"set-field A/B Probe.light null\ncheck-field A/B Probe.light null\n", ""},
      {"set-field A Toggle.isOn null\n", "cannot set Toggle.isOn to null"},
      {"check-field A Toggle.enabled true\nset-field A/B Light.enabled false\n"
       "check-field A/B Light.enabled false\n",
       ""},
      {"set-field A Toggle.enabled 1\n", "cannot set Toggle.enabled to 1"},
      {"time-scale -1\n", "the time scale must be from 0 to 100, not '-1'"},
      {"time-scale 101\n", "t.txt:1: the time scale must be from 0 to 100, not '101'"},
      {"time-scale fast\n", "the time scale must be a number, not 'fast'"},
      {"time-scale\n", "usage: time-scale S"},
      {"time-scale 1e300\n", "the time scale must lie within a float's range, not '1e300'"},
      {"set-store float k -1e39\n", "the value must lie within a float's range"},
  };
  // Scripts change flags and fields, so each case gets its own world and the order of the cases
  // does not matter.
  for (const Case& c : cases) {
    CommandWorld w;
    const std::string error = w.Run(c.script);
    if (c.failure.empty()) {
      EXPECT_EQ(error, "") << c.script;
    } else {
      // A partial match is enough: some cases leave out the file and line prefix.
      EXPECT_NE(error.find(c.failure), std::string::npos) << c.script << "\ngot: " << error;
    }
  }
}

TEST(ScenarioCommandsTest, ACommentNeedsAHashWithoutADigit) {
  std::string error;
  // The # of "#12" is followed by a digit and stays an argument; the one before " the lamp" starts
  // the comment.
  EXPECT_EQ(eng::Scenario::Split("set-active #12 false # the lamp", error),
            (std::vector<std::string>{"set-active", "#12", "false"}));
}

TEST(ScenarioCommandsTest, ASerialNamesOneObjectAndTimeScaleSlowsGameTime) {
  CommandWorld w;
  // Both roots have the path "A", so the toggle being on shows that the serial picked the second
  // one.
  EXPECT_EQ(w.Run("check-field #" + std::to_string(w.second->serial()) + " Toggle.isOn true\n" +
                  "set-active #" + std::to_string(w.child->serial()) + " false\n"),
            "");
  EXPECT_FALSE(w.child->activeSelf());

  EXPECT_EQ(w.Run("time-scale 0.5\nframes 10\n"), "");
  EXPECT_FLOAT_EQ(w.world.time().timeScale, 0.5f);
  // Ten frames of 0.02 seconds at half speed make 0.1 seconds of game time.
  EXPECT_NEAR(w.world.time().time, 10 * 0.02 * 0.5, 1e-6);
  // `seconds` counts game time, so it runs twice the frames at half speed.
  EXPECT_EQ(w.Run("seconds 0.1\n"), "");
  // At 0.01 seconds of game time per frame, 0.1 seconds takes 10 more frames after the first 10,
  // so 20; the one extra frame allows for rounding.
  EXPECT_GE(w.world.time().frameCount, 20u);
  EXPECT_LE(w.world.time().frameCount, 21u);
}

TEST(StateDumpTest, ShowsIdsRotationsScalesMaterialsAndTheSky) {
  CommandWorld w;
  w.world.GetSystem<eng::RenderSettings>()->sky().SetColor("_Color1", {0.1f, 0.2f, 0.3f, 1.0f});
  const nlohmann::json state = eng::DumpState(w.world);
  const nlohmann::json* b = nullptr;
  // The loop variable must be a reference: b keeps the address of an element inside state, and the
  // address of a copy would dangle.
  for (const auto& o : state["objects"]) {
    if (o["path"] == "A/B") b = &o;
  }
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((*b)["id"], w.child->serial());
  // Index 1 is the angle about y.
  EXPECT_NEAR((*b)["localEulerAngles"][1].get<float>(), 90.0f, 1e-3f);
  EXPECT_NEAR((*b)["eulerAngles"][1].get<float>(), 90.0f, 1e-3f);
  EXPECT_EQ((*b)["localScale"], nlohmann::json::array({2.0f, 1.0f, 1.0f}));
  bool sawLamp = false;
  for (const auto& c : (*b)["components"]) {
    // The object also carries a probe and a light, which are passed over.
    if (c["type"] != "MeshRenderer") continue;
    sawLamp = true;
    EXPECT_EQ(c["enabled"], true);
    EXPECT_EQ(c["material"]["colors"]["_Color"], nlohmann::json::array({1.0f, 0.5f, 0.0f, 1.0f}));
  }
  // Without this, a dump that listed no MeshRenderer would pass, because the checks in the loop
  // would never run.
  EXPECT_TRUE(sawLamp);
  EXPECT_NEAR(state["sky"]["colors"]["_Color1"][2].get<float>(), 0.3f, 1e-6f);
  EXPECT_EQ(state["timeScale"], 1.0f);
}

}  // namespace
