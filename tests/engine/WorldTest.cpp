/*
 * Drives World through small probe components whose hooks append "label.hook" lines to one shared
 * trace, so a test can compare the exact order of calls. The WorldTest fixture owns that trace and
 * lends it out through gTrace while a test runs; tests build objects, step time by hand with
 * Frame(seconds), and clear the trace between phases. Scene loads go through builder lambdas given
 * to Scenes before the load. The plain tests further down build their own World on a MemoryStore,
 * or use transforms, random numbers and the object arena directly, and leave gTrace null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"

namespace {

using eng::Component;
using eng::Ptr;
using eng::SceneObject;
using eng::Wait;
using eng::World;

// Borrowed pointer to the running fixture's trace. It is null outside a WorldTest, and Trace then
// drops the line.
std::vector<std::string>* gTrace = nullptr;

void Trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// The main probe: each hook writes one line under its label, and ticks counts frame ticks apart
// from the trace, so it survives a trace.clear().
class Recorder : public eng::ComponentOf<Recorder> {
 public:
  std::string label;
  int ticks = 0;
  explicit Recorder(std::string l = "") : label(std::move(l)) {}
  void OnCreate() override { Trace(label + ".create"); }
  void OnEnable() override { Trace(label + ".enable"); }
  void OnDisable() override { Trace(label + ".disable"); }
  void OnFirstFrame() override { Trace(label + ".first"); }
  void Tick() override {
    ++ticks;
    Trace(label + ".tick");
  }
  void OnDestroyed() override { Trace(label + ".destroyed"); }
  // Naming label here matters to the template test: the clone's hooks are expected to trace as
  // "tmpl.create", so the label has to reach the copy.
  void Reflect(eng::FieldVisitor& v) override { v("label", label)("ticks", ticks); }
};

// Spawns a Recorder in its first frame hook, to check the creating call finishes first.
class Spawner : public eng::ComponentOf<Spawner> {
 public:
  void OnFirstFrame() override {
    SceneObject& o = world().CreateObject("spawned");
    o.AddComponent<Recorder>("child");
    // The child's create and enable hooks run inside AddComponent and so are traced before this
    // line. Its first-frame hook must come after it, which is what the marker shows.
    Trace("spawner.first.end");
  }
};

// Holds one reference of each kind that cloning must handle: an object, a component, an object
// outside the copied tree, and a list mixing both sides.
class Linked : public eng::ComponentOf<Linked> {
 public:
  Ptr<SceneObject> part;
  Ptr<Recorder> recorder;
  Ptr<SceneObject> outside;
  eng::List<Ptr<SceneObject>> parts;
  void Reflect(eng::FieldVisitor& v) override {
    v("part", part)("recorder", recorder)("outside", outside)("parts", parts);
  }
};

// Fails in two different ways in one frame, so that a test can check each failure is caught
// separately. Both throw before reached changes, which therefore stays 0.
class Faulty : public eng::ComponentOf<Faulty> {
 public:
  eng::List<int> values{1, 2};
  // Left empty on purpose; going through it with the arrow raises a missing reference error.
  Ptr<Recorder> missing;
  int reached = 0;
  void Tick() override {
    missing->ticks++;  // throws: ends this call only
    reached++;
  }
  // values has two elements, so index 5 throws before the addition is made. This call is still
  // made after Tick has thrown in the same frame.
  void LateTick() override { reached += values[5]; }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace = &trace;
    eng::Log::SetEcho(false);
  }
  // Runs before the fixture's members are destroyed, so disable or destroy hooks fired while world
  // goes away find a null gTrace and record nothing.
  void TearDown() override { gTrace = nullptr; }

  void Scenes(eng::SceneList list) { world.SetSceneList(std::move(list)); }
  std::vector<std::string> trace;
  eng::MemoryStore store;
  // Built from store, so it must be declared after it. Members are destroyed in reverse order,
  // which means world goes first while store and trace still exist.
  World world{store};
};

TEST_F(WorldTest, SceneLoadRunsEveryCreationHookBeforeAnyFirstFrameHook) {
  Scenes({{"s", [](World& w) {
             w.CreateObject("a").AddComponent<Recorder>("a");
             SceneObject& b = w.CreateObject("b");
             b.AddComponent<Recorder>("b");
             b.AddComponent<Spawner>();
           }}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  // The load alone runs creation and enable hooks, object by object. First-frame hooks wait for
  // the Frame call below.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
  trace.clear();
  world.Frame(0.016f);
  // The spawned component's hooks run after the creating call has returned, and it gets no
  // tick before its first-frame hook.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.first", "b.first", "child.create", "child.enable",
                                             "spawner.first.end", "child.first", "a.tick", "b.tick",
                                             "child.tick"}));
}

TEST_F(WorldTest, EnableAndDisableFollowTheHierarchyAndDisabledComponentsDoNotTick) {
  SceneObject& parent = world.CreateObject("p");
  SceneObject& child = world.CreateObject("c", &parent);
  Recorder& r = child.AddComponent<Recorder>("c");
  world.Frame(0.016f);
  trace.clear();

  // The disable hook fires inside this call, and the frame that follows adds no tick. That is why
  // the trace below holds just the disable and the enable, without a second create or first-frame
  // line.
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  world.Frame(0.016f);
  parent.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "c.enable"}));

  trace.clear();
  r.SetEnabled(false);
  world.Frame(0.016f);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.disable"}));
  EXPECT_FALSE(r.isActiveAndEnabled());

  // Hiding an already-hidden child's parent sends nothing more.
  trace.clear();
  // The component is still switched off from the step above, so hiding its own object owes it no
  // second disable hook either.
  child.SetActive(false);
  parent.SetActive(false);
  EXPECT_TRUE(trace.empty());
}

TEST_F(WorldTest, CreationHookWaitsForFirstActivation) {
  SceneObject& o = world.CreateObject("late");
  // Hidden before the component is added; adding to an active object would run create and enable
  // at once.
  o.SetActive(false);
  o.AddComponent<Recorder>("late");
  world.Frame(0.016f);
  EXPECT_TRUE(trace.empty());
  o.SetActive(true);
  // One frame after activation is enough for both the first-frame hook and the first tick, in that
  // order.
  world.Frame(0.016f);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"late.create", "late.enable", "late.first", "late.tick"}));
}

TEST_F(WorldTest, RoutinesWaitStopFromInsideAndStopWhenHidden) {
  SceneObject& o = world.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>("r");
  int steps = 0;
  eng::RoutineHandle self;
  // The lambda captures self by reference because the handle is assigned only when StartRoutine
  // returns. The first step has already run by then and must not use it; the step that does runs
  // in a later frame.
  self = r.StartRoutine(eng::Routine()
                            .Do([&] { ++steps; })
                            .WaitSeconds(0.05f)
                            .Do([&] {
                              ++steps;
                              r.StopRoutine(self);
                            })
                            .WaitNextFrame()
                            .Do([&] { ++steps; }));
  EXPECT_EQ(steps, 1);  // the first step runs at once
  // Ten frames of 0.01 s make 0.1 s, past the 0.05 s wait and the frame after it. Had the stop
  // from inside not worked, the last step would have brought steps to 3.
  for (int i = 0; i < 10; ++i)
    world.Frame(0.01f);
  EXPECT_EQ(steps, 2);  // stopped from inside its own step

  int forever = 0;
  // Checked after a hundred one-second frames, so a wait that was merely very long, up to that
  // span, would be caught.
  r.StartRoutine(eng::Routine().Then([] { return Wait::Forever(); }).Do([&] { ++forever; }));
  int zero = 0;
  r.StartRoutine(eng::Routine().WaitSeconds(0).Do([&] { ++zero; }));
  EXPECT_EQ(zero, 0);
  world.Frame(0.01f);
  EXPECT_EQ(zero, 1);  // a wait of 0 resumes on the next frame
  for (int i = 0; i < 100; ++i)
    world.Frame(1.0f);
  EXPECT_EQ(forever, 0);

  int hidden = 0;
  // The ten frames below cover a full second against a wait of 0.1 s, so a routine that outlived
  // the hiding would have counted.
  r.StartRoutine(eng::Routine().WaitSeconds(0.1f).Do([&] { ++hidden; }));
  r.SetEnabled(false);  // disabling only the component keeps routines
  o.SetActive(false);   // hiding stops them
  o.SetActive(true);
  for (int i = 0; i < 10; ++i)
    world.Frame(0.1f);
  EXPECT_EQ(hidden, 0);

  int onlyDisabled = 0;
  // The component is still disabled from above. The routine starts and finishes all the same,
  // which pins the earlier loss on hiding the object and not on disabling the component.
  r.StartRoutine(eng::Routine().WaitSeconds(0.1f).Do([&] { ++onlyDisabled; }));
  world.Frame(0.2f);
  EXPECT_EQ(onlyDisabled, 1);
}

TEST_F(WorldTest, RepeatingStepAndEndOfFrame) {
  SceneObject& o = world.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>("r");
  int runs = 0;
  // Again() repeats the same step after the wait instead of moving on. Runs 1 and 2 ask for
  // another round, run 3 returns Done, and the remaining frames of the five add nothing.
  r.StartRoutine(eng::Routine().Then([&] {
    ++runs;
    return runs < 3 ? Wait::NextFrame().Again() : Wait::Done();
  }));
  for (int i = 0; i < 5; ++i)
    world.Frame(0.01f);
  EXPECT_EQ(runs, 3);

  world.Frame(0.01f);  // first-frame hook done
  trace.clear();
  // Started between frames, the wait ends within the next frame but after its ticks, so "eof"
  // follows "r.tick" in a single Frame call.
  r.StartRoutine(eng::Routine().WaitEndOfFrame().Do([] { Trace("eof"); }));
  world.Frame(0.01f);
  EXPECT_EQ(trace, (std::vector<std::string>{"r.tick", "eof"}));
}

TEST_F(WorldTest, DelayedCallsRunWhileHiddenAndAreCancelledByDestruction) {
  SceneObject& o = world.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>("r");
  int calls = 0;
  r.Invoke("Hidden", 0.5f, [&] { ++calls; });
  EXPECT_TRUE(r.IsInvoking("Hidden"));
  o.SetActive(false);
  // Four frames of 0.1 s reach 0.4 s, short of the 0.5 s delay. The next frame uses 0.11 s to land
  // at 0.51 s, clear of rounding in the summed floats.
  for (int i = 0; i < 4; ++i)
    world.Frame(0.1f);
  EXPECT_EQ(calls, 0);
  world.Frame(0.11f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(r.IsInvoking("Hidden"));

  o.SetActive(true);
  r.Invoke("Later", 0.5f, [&] { ++calls; });
  // The second call is due after 0.5 s, and the frames below run for 1.1 s. The count staying at 1
  // shows that the owner's destruction dropped it.
  world.Destroy(o);
  world.Frame(0.1f);
  for (int i = 0; i < 10; ++i)
    world.Frame(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(WorldTest, DestructionIsDeferredAndReferencesReadAsMissing) {
  SceneObject& o = world.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>("r");
  // Ptr can be asked whether its target still exists. The plain reference r cannot, and must not
  // be used once the frame that destroys the object has run.
  Ptr<Recorder> ref(&r);
  world.Frame(0.01f);
  trace.clear();
  world.Destroy(o);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  world.Frame(0.01f);
  EXPECT_FALSE(ref);
  // The doomed object still gets its tick in that frame; disable and destroyed follow, in this
  // order.
  EXPECT_EQ(trace, (std::vector<std::string>{"r.tick", "r.disable", "r.destroyed"}));
  // The arrow throws before the increment is reached, so the destroyed component is never written
  // to.
  EXPECT_THROW(ref->ticks++, eng::MissingReference);
}

TEST_F(WorldTest, SceneLoadReplacesObjectsAndKeepsSurvivors) {
  Scenes({{"first",
           [](World& w) {
             SceneObject& keeper = w.CreateObject("Keeper");
             keeper.AddComponent<Recorder>("keeper");
             w.KeepOnLoad(keeper);
             w.CreateObject("Level0").AddComponent<Recorder>("l0");
           }},
          {"second", [](World& w) { w.CreateObject("Level1").AddComponent<Recorder>("l1"); }}});
  world.LoadSceneNow(0);
  // A plain pointer, valid only until the second scene replaces the first; it is not used after
  // that.
  Recorder* l0 = world.FindPath("Level0")->GetComponent<Recorder>();
  int fired = 0;
  // Due at 0.1 s, while the frames after the scene change cover more than 0.3 s. A call left
  // behind by the replaced object would therefore have fired.
  l0->Invoke("Never", 0.1f, [&] { ++fired; });
  world.LoadScene(1);
  EXPECT_EQ(world.sceneIndex(), 0);  // at the end of the frame
  world.Frame(0.016f);
  EXPECT_EQ(world.sceneIndex(), 1);
  EXPECT_EQ(world.sceneName(), "second");
  EXPECT_NE(world.FindPath("Keeper"), nullptr);
  EXPECT_EQ(world.FindPath("Level0"), nullptr);
  ASSERT_NE(world.FindPath("Level1"), nullptr);
  for (int i = 0; i < 20; ++i)
    world.Frame(0.016f);
  EXPECT_EQ(fired, 0);

  world.LoadScene(7);  // out of range: logged, ignored
  world.Frame(0.016f);
  EXPECT_EQ(world.sceneIndex(), 1);
}

// Loads a scene from its hooks: at once (refused) in its creation hook, at the frame's end
// from its first tick.
class SceneSwitcher : public eng::ComponentOf<SceneSwitcher> {
 public:
  // Starts true so that reading false later proves two things: the creation hook ran, and its
  // request was refused.
  bool loadedNow = true;
  void OnCreate() override { loadedNow = world().LoadSceneNow(1); }
  void Tick() override { world().LoadScene(1); }
};

TEST_F(WorldTest, LoadingASceneAtOnceFromAHookOrABuilderIsRefusedWithALogLine) {
  // Starts true for the same reason; only the nested builder sets it, from the refused call.
  bool builderLoaded = true;
  Scenes({{"first", [](World& w) { w.CreateObject("Switch").AddComponent<SceneSwitcher>(); }},
          {"second", [](World& w) { w.CreateObject("Level1"); }},
          {"nested", [&](World& w) { builderLoaded = w.LoadSceneNow(1); }}});
  eng::LogCapture log;
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_FALSE(world.FindPath("Switch")->GetComponent<SceneSwitcher>()->loadedNow);
  EXPECT_EQ(world.sceneIndex(), 0);
  // The switcher's first tick asks for scene 1 with LoadScene, which is accepted inside a hook
  // because the load waits for the end of this frame.
  world.Frame(0.016f);
  EXPECT_EQ(world.sceneIndex(), 1);
  EXPECT_NE(world.FindPath("Level1"), nullptr);
  ASSERT_TRUE(world.LoadSceneNow(2));
  EXPECT_FALSE(builderLoaded);
  // The refused inner call leaves the outer load untouched: the scene being built, 2, becomes
  // current and not scene 1.
  EXPECT_EQ(world.sceneIndex(), 2);
  // One line comes from the creation hook and one from the builder of scene 2. The deferred
  // LoadScene in the tick adds none.
  EXPECT_EQ(log.Count("LoadSceneNow(1) refused inside a hook or a scene build; LoadScene loads at "
                      "the end of the frame"),
            2u);
}

TEST_F(WorldTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  SceneObject& outside = world.CreateObject("outside");
  SceneObject& tmpl = world.CreateTemplate("T");
  SceneObject& part = world.CreateObject("part", &tmpl);
  Recorder& rec = part.AddComponent<Recorder>("tmpl");
  Linked& link = tmpl.AddComponent<Linked>();
  link.part = &part;
  link.recorder = &rec;
  link.outside = &outside;
  // Mixes an inner and an outer object, because references inside a list need the same per-element
  // choice as single ones.
  link.parts = {&part, &outside};
  // Switched off so that the copy starts inactive too. Its hooks then stay silent until the test
  // activates it, and the placement and references can be checked first.
  tmpl.SetActive(false);
  EXPECT_TRUE(trace.empty());  // templates get no hooks
  // Passing true includes inactive objects, and still the template's component is not found:
  // templates are outside the searches altogether.
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), nullptr);

  // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
  SceneObject& copy = world.Instantiate(tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(copy.activeSelf());  // the template's own active state
  EXPECT_EQ(copy.name(), "T(Clone)");
  Linked* l = copy.GetComponent<Linked>();
  ASSERT_NE(l, nullptr);
  // Must be the copy's own child. Still pointing at the template's part would let a change through
  // the copy alter the template.
  EXPECT_EQ(l->part.get(), copy.FindChild("part"));
  EXPECT_EQ(l->recorder.get(), copy.FindChild("part")->GetComponent<Recorder>());
  EXPECT_EQ(l->outside.get(), &outside);
  EXPECT_EQ(l->parts[0].get(), copy.FindChild("part"));
  EXPECT_EQ(l->parts[1].get(), &outside);
  EXPECT_FLOAT_EQ(copy.transform().position().z, 3.0f);
  copy.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"tmpl.create", "tmpl.enable"}));
}

TEST_F(WorldTest, FindsFollowCreationOrderAndSkipInactive) {
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<Recorder>("a");
  SceneObject& b = world.CreateObject("b");
  b.AddComponent<Recorder>("b");
  b.SetTag("Player");
  EXPECT_EQ(world.FindObjectOfType<Recorder>()->label, "a");
  a.SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Recorder>()->label, "b");
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true)->label, "a");
  // One, not two: a is hidden at this point and the search skips it unless asked for inactive
  // objects.
  EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(world.FindWithTag("Player"), &b);

  SceneObject& child = world.CreateObject("child", &b);
  child.AddComponent<Linked>();
  EXPECT_NE(b.GetComponentInChildren<Linked>(), nullptr);
  // The child has no Recorder itself, so the search climbs to b and finds that one.
  EXPECT_EQ(child.GetComponentInParent<Recorder>()->label, "b");
  EXPECT_EQ(world.FindPath("b/child"), &child);
}

// Asks for the tag of its own object as it is destroyed.
class TagAsker : public eng::ComponentOf<TagAsker> {
 public:
  // Points at a variable of the test, which outlives the component and can be read after the
  // destruction.
  SceneObject** answer = nullptr;
  void OnDestroyed() override { *answer = world().FindWithTag(object().tag()); }
};

TEST_F(WorldTest, TagFindsFollowTagChangesShowsAndDestruction) {
  SceneObject& a = world.CreateObject("a");
  SceneObject& b = world.CreateObject("b");
  b.SetTag("Player");
  EXPECT_EQ(world.FindWithTag("Player"), &b);
  a.SetTag("Player");
  // a was tagged after b but created before it, and creation order decides, so the answer moves to
  // a.
  EXPECT_EQ(world.FindWithTag("Player"), &a);
  a.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), &b);
  EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
  // The search just above found nothing for this tag. Tagging c now checks that such an empty
  // answer is not kept.
  SceneObject& c = world.CreateObject("c");
  c.SetTag("Nobody");
  EXPECT_EQ(world.FindWithTag("Nobody"), &c);

  // The only object with a tag stays the answer through shows and hides; a new one joins it.
  c.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
  c.SetActive(true);
  EXPECT_EQ(world.FindWithTag("Nobody"), &c);
  SceneObject& d = world.CreateObject("d");
  // An object that was never given a tag is found under "Untagged". The three before it all have
  // tags of their own, so d is the answer.
  EXPECT_EQ(world.FindWithTag("Untagged"), &d);
  d.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Untagged"), nullptr);
  SceneObject& e = world.CreateObject("e");
  EXPECT_EQ(world.FindWithTag("Untagged"), &e);
  c.SetActive(false);
  // Cloned while c is hidden, so the copy starts hidden with the same tag. Showing both and then
  // hiding c leaves the copy as the one active holder.
  SceneObject& copy = world.Instantiate(c);
  c.SetActive(true);
  copy.SetActive(true);
  c.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Nobody"), &copy);

  // Starts as b so that a null afterwards shows the hook ran and got no object. The other holder
  // of the tag, a, is hidden, so b itself would be the one wrong answer possible.
  SceneObject* asked = &b;
  b.AddComponent<TagAsker>().answer = &asked;
  world.Destroy(b);
  world.Frame(0.02f);
  EXPECT_EQ(asked, nullptr);  // never the object being destroyed
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
}

TEST_F(WorldTest, ComponentsThatNeverTickLeaveTheStepAndTheRestKeepTheirOrder) {
  SceneObject& o = world.CreateObject("o");
  o.AddComponent<Linked>();  // no ticks of its own
  auto& late = o.AddComponent<Recorder>("late");
  // Disabled before the first frame, so its first-frame hook is still owed when it is enabled
  // after two frames.
  late.SetEnabled(false);
  o.AddComponent<Linked>();
  o.AddComponent<Recorder>("early");
  world.Frame(0.02f);
  world.Frame(0.02f);
  late.SetEnabled(true);
  trace.clear();
  world.Frame(0.02f);
  world.Frame(0.02f);
  // late was added before early and takes that place again on its return. Its enable line is
  // missing because the trace is cleared after SetEnabled.
  EXPECT_EQ(trace, (std::vector<std::string>{"late.first", "late.tick", "early.tick", "late.tick",
                                             "early.tick"}));
}

// A family of classes: an abstract base, a concrete class and one derived from it.
class Shape : public eng::ComponentBase<Shape> {
 public:
  virtual const char* Kind() const = 0;
};
// The second parameter names the base class, which lets a search for Shape reach Box and, through
// Box, Crate.
class Box : public eng::ComponentOf<Box, Shape> {
 public:
  const char* Kind() const override { return "box"; }
};
class Crate : public eng::ComponentOf<Crate, Box> {
 public:
  const char* Kind() const override { return "crate"; }
};

TEST_F(WorldTest, FindsByTypeReachSubclassesInCreationOrderAndDropTheDestroyed) {
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<Recorder>("a");
  a.AddComponent<Crate>();
  SceneObject& b = world.CreateObject("b");
  b.AddComponent<Box>();
  // Added later to the first object: creation order counts, not the object's.
  a.AddComponent<Box>();

  EXPECT_STREQ(a.GetComponent<Shape>()->Kind(), "crate");
  // A Crate is also a Box and was added to a before the plain Box, so it is found first.
  EXPECT_STREQ(a.GetComponent<Box>()->Kind(), "crate");
  EXPECT_EQ(b.GetComponent<Crate>(), nullptr);
  EXPECT_EQ(a.GetComponent<Linked>(), nullptr);
  EXPECT_NE(a.GetComponent<Component>(), nullptr);
  std::string kinds;
  for (Shape* s : world.FindObjectsOfType<Shape>())
    kinds += std::string(s->Kind()) + " ";
  EXPECT_EQ(kinds, "crate box box ");
  EXPECT_EQ(world.FindObjectsOfType<Crate>().size(), 1u);
  // Crate counts as a Box here: one Crate and two plain boxes.
  EXPECT_EQ(world.ComponentsOfType<Box>().size(), 3u);

  // Destroys the component alone; object a stays and keeps its Recorder and its later Box.
  world.Destroy(*a.GetComponent<Crate>());
  world.Frame(0.01f);
  EXPECT_EQ(world.FindObjectOfType<Crate>(true), nullptr);
  // With the Crate gone, two boxes remain. b's was created before the one added later to a, so it
  // comes first although a is the older object.
  EXPECT_EQ(world.FindObjectOfType<Shape>(), b.GetComponent<Shape>());
  EXPECT_EQ(world.ComponentsOfType<Shape>().size(), 2u);
}

TEST_F(WorldTest, AFailingCallEndsOnlyItselfWithOneLogLine) {
  eng::LogCapture log;
  SceneObject& o = world.CreateObject("bad");
  Faulty& f = o.AddComponent<Faulty>();
  Recorder& r = world.CreateObject("good").AddComponent<Recorder>("good");
  world.Frame(0.016f);
  EXPECT_EQ(f.reached, 0);
  EXPECT_EQ(r.ticks, 1);  // the frame went on
  // The line names the class, the object, the phase and the error. Tick and LateTick fail
  // separately and each logs once for the frame.
  EXPECT_EQ(log.Count("Faulty on 'bad': frame tick: missing reference: Recorder"), 1u);
  EXPECT_EQ(log.Count("Faulty on 'bad': late frame tick: index out of range: 5"), 1u);
}

TEST_F(WorldTest, PhysicsTicksRunAtTheFixedStep) {
  struct Counter : eng::ComponentOf<Counter> {
    int n = 0;
    void PhysicsTick() override { ++n; }
  };
  Counter& c = world.CreateObject("c").AddComponent<Counter>();
  for (int i = 0; i < 60; ++i)
    world.Frame(1.0f / 60.0f);
  // Sixty frames make one second, and about 50 physics ticks are expected in it. The tolerance of
  // one absorbs rounding in the summed frame times.
  EXPECT_NEAR(c.n, 50, 1);
  world.time().timeScale = 0.0f;
  // A full second at scale 0 adds no game time, so the count must stay where it was instead of
  // growing by about another 50.
  world.Frame(1.0f);
  EXPECT_NEAR(c.n, 50, 1);
}

TEST_F(WorldTest, PauseHoldsGameTimeAndResumesWhereItStopped) {
  struct Counter : eng::ComponentOf<Counter> {
    int physics = 0;
    float moved = 0.0f;
    void PhysicsTick() override { ++physics; }
    void Tick() override { moved += world().time().deltaTime; }
  };
  Counter& c = world.CreateObject("c").AddComponent<Counter>();
  int steps = 0, calls = 0;
  eng::Routine r;
  r.Then([&] {
    ++steps;
    return Wait::Seconds(0.5f).Again();
  });
  c.StartRoutine(std::move(r));
  c.Invoke("Later", 0.75f, [&] { ++calls; });
  world.time().timeScale = 2.0f;  // kept through the pause
  auto run = [&](float seconds) {
    // Rounds to the nearest whole number of 0.1 s frames, since plain truncation could lose a
    // frame when the float product falls just short.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i)
      world.Frame(0.1f);
  };
  run(0.2f);  // 0.4 s of game time
  const float moved = c.moved;
  const int physics = c.physics;
  world.time().paused = true;
  run(5.0f);
  EXPECT_FLOAT_EQ(c.moved, moved);
  EXPECT_EQ(c.physics, physics);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(world.time().time, 0.4, 1e-6);
  // Unscaled time ignores both the scale and the pause: 0.2 s before it plus 5.0 s during it.
  EXPECT_NEAR(world.time().unscaledTime, 5.2, 1e-5);
  EXPECT_FLOAT_EQ(world.time().timeScale, 2.0f);

  world.time().paused = false;
  run(0.1f);  // 0.6 s: the routine's wait, begun at 0, has ended; the call is not due yet
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(calls, 0);
  // Game time reaches 0.8 s, past the 0.75 s at which the call is due.
  run(0.1f);
  EXPECT_EQ(calls, 1);
  // Four unpaused frames of 0.1 s at scale 2 add 0.2 each, and the fifty paused ones add nothing.
  EXPECT_NEAR(c.moved, 0.8f, 1e-5);
}

TEST_F(WorldTest, EventHandlersAreOwnedCountedAndRemovedOneAtATime) {
  eng::Event<int> ev;
  int sum = 0;
  SceneObject& o = world.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>("r");
  ev.Add(r, "Handler", [&](int v) { sum += v; });
  ev.Add(r, "Handler", [&](int v) { sum += v; });
  ev.Invoke(1);
  EXPECT_EQ(sum, 2);
  // Both handlers share owner and name, and one removal takes away just one of them, so the next
  // Invoke adds 1 and not 0 or 2.
  EXPECT_TRUE(ev.Remove(r, "Handler"));
  ev.Invoke(1);
  EXPECT_EQ(sum, 3);
  world.Destroy(o);
  world.Frame(0.01f);
  // The owner is gone, so its remaining handler must not run and the sum stays at 3.
  ev.Invoke(1);
  EXPECT_EQ(sum, 3);
  EXPECT_FALSE(ev.Remove(nullptr, "Handler"));
}

TEST(TransformTest, ReparentingKeepsWorldPlacementOrLocal) {
  eng::MemoryStore store;
  World w(store);
  SceneObject& p = w.CreateObject("p");
  p.transform().SetLocalPosition({10, 0, 0});
  p.transform().SetLocalEulerAngles({0, 90, 0});
  SceneObject& c = w.CreateObject("c");
  c.transform().SetLocalPosition({0, 0, 5});
  c.SetParent(&p, true);
  const glm::vec3 kept = c.transform().position();
  EXPECT_NEAR(kept.x, 0, 1e-4);
  EXPECT_NEAR(kept.z, 5, 1e-4);
  // Detaching with the world placement kept gives c its local position (0, 0, 5) again, so the
  // next call starts from a known local value.
  c.SetParent(nullptr, true);
  c.SetParent(&p, false);
  // Local (0,0,5) under a parent turned 90 degrees about y lands at x = 10 + 5.
  EXPECT_NEAR(c.transform().position().x, 15, 1e-4);
  EXPECT_NEAR(c.transform().position().z, 0, 1e-4);
}

// The kept matrices must follow every way a placement can change, at any depth.
TEST(TransformTest, KeptMatricesFollowEveryChangeAboveAndBelow) {
  eng::MemoryStore store;
  World w(store);
  SceneObject& root = w.CreateObject("root");
  SceneObject& mid = w.CreateObject("mid", &root);
  SceneObject& leaf = w.CreateObject("leaf", &mid);
  leaf.transform().SetLocalPosition({0, 0, 1});
  auto at = [&] { return leaf.transform().TransformPoint({0, 0, 0}); };
  // The reference answer: multiplies the local matrices from the leaf up to the root on each call,
  // with the parent on the left, and so depends on no kept world matrix.
  auto fresh = [&] {
    glm::mat4 m(1.0f);
    for (const eng::Transform* t = &leaf.transform(); t; t = t->parent())
      m = t->localMatrix() * m;
    return glm::vec3(m[3]);
  };
  // The changes add up and are not undone between rounds, so their order matters: mid is detached
  // before it is attached again, and the leaf moves under root last.
  const std::vector<std::function<void()>> changes = {
      [&] {
        root.transform().SetLocalPosition({5, 0, 0});
      },
      [&] {
        mid.transform().Rotate({0, 90, 0});
      },
      [&] {
        // Uniform scale brings no shear, so the product of local rotations used as reference below
        // stays valid.
        root.transform().SetLocalScale({2, 2, 2});
      },
      [&] {
        mid.transform().Translate({0, 1, 0});
      },
      [&] {
        mid.transform().SetPosition({0, 0, 0});
      },
      [&] {
        root.transform().SetRotation(eng::Transform::Euler({0, 0, 90}));
      },
      [&] {
        mid.transform().SetLocalEulerAngles({30, 0, 0});
      },
      [&] { mid.SetParent(nullptr, false); },
      [&] { mid.SetParent(&root, true); },
      [&] { leaf.SetParent(&root, false); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    (void)at();  // keeps the matrices and rotations before the change
    (void)leaf.transform().rotation();
    const uint32_t moves = leaf.transform().moves();
    changes[i]();
    // The leaf's counter must change even when the edit was made on an ancestor.
    EXPECT_NE(leaf.transform().moves(), moves) << "change " << i;
    const glm::vec3 got = at(), want = fresh();
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-5f) << "change " << i;
    EXPECT_NEAR(glm::distance(leaf.transform().InverseTransformPoint(got), glm::vec3(0)), 0.0f,
                1e-4f)
        << "change " << i;
    glm::quat rotation(1, 0, 0, 0);
    for (const eng::Transform* t = &leaf.transform(); t; t = t->parent())
      rotation = t->localRotation() * rotation;
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(leaf.transform().rotation(), rotation)), 1.0f, 1e-5f)
        << "change " << i;
  }
}
TEST(TransformTest, EulerAnglesRoundTripInZxyOrder) {
  const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 90}, {45, 0, 0}};
  for (const glm::vec3& e : cases) {
    // Different angles can describe one rotation, so the test compares the rotations and not the
    // angles that come back.
    const glm::vec3 back = eng::Transform::ToEuler(eng::Transform::Euler(e));
    const glm::quat a = eng::Transform::Euler(e), b = eng::Transform::Euler(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
  // z is applied first, then x, then y.
  const glm::quat q = eng::Transform::Euler({90, 90, 0});
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  // Worked through: the x turn takes (0, 0, 1) to (0, -1, 0), and the y turn leaves that alone.
  // With y first the vector would go to (1, 0, 0), and y would end at 0.
  EXPECT_NEAR(f.y, -1.0f, 1e-5);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  eng::Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const float fa = a.Range(-1.0f, 1.0f);
    // Both generators must make the same draws in the same order; skipping one on b would put the
    // sequences out of step.
    EXPECT_EQ(fa, b.Range(-1.0f, 1.0f));
    EXPECT_GE(fa, -1.0f);
    EXPECT_LE(fa, 1.0f);
    const int ia = a.Range(0, 3);
    EXPECT_EQ(ia, b.Range(0, 3));
    EXPECT_GE(ia, 0);
    // The upper end of the integer range is excluded, so Range(0, 3) gives 0, 1 or 2. The float
    // range above allows both ends.
    EXPECT_LT(ia, 3);
  }
  // An empty range returns its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace

namespace {

// A system that remembers components registered with it, as physics does with colliders.
struct Registry : eng::FrameSystem {
  // Borrowed pointers: a component must take itself out when disabled, or the list would keep a
  // dangling one.
  std::vector<eng::Component*> live;
};
// Counts departures outside the world, because the registry can no longer be inspected once the
// world is gone.
int gLeft = 0;
struct Registered : eng::ComponentOf<Registered> {
  // The system must have been added before a Registered is enabled, since the result of GetSystem
  // is used unchecked.
  void OnEnable() override { world().GetSystem<Registry>()->live.push_back(this); }
  void OnDisable() override {
    std::erase(world().GetSystem<Registry>()->live, this);
    ++gLeft;
  }
};

TEST(WorldLifetimeTest, DestroyingAWorldLetsComponentsLeaveTheirSystemsFirst) {
  eng::MemoryStore store;
  gLeft = 0;
  Registry* registry = nullptr;
  {
    World w(store);
    // Valid only inside this block, where the world owns the system; the check after the block
    // reads gLeft instead.
    registry = &w.AddSystem(std::make_unique<Registry>());
    w.CreateObject("a").AddComponent<Registered>();
    EXPECT_EQ(registry->live.size(), 1u);
  }  // no Shutdown: the disable hook must still run before the system goes
  EXPECT_EQ(gLeft, 1);
}

TEST(WorldSystemsTest, ASecondSystemOfATypeIsRefusedAndTheFirstStays) {
  eng::MemoryStore store;
  World w(store);
  Registry& first = w.AddSystem(std::make_unique<Registry>());
  EXPECT_THROW(w.AddSystem(std::make_unique<Registry>()), std::logic_error);
  EXPECT_EQ(w.GetSystem<Registry>(), &first);
  // The refused system is not kept, so one remains and lookups by type stay unambiguous.
  EXPECT_EQ(w.systems().size(), 1u);
}

}  // namespace

TEST(ObjectArenaTest, BlocksAreAlignedApartAndComeBackBySize) {
  std::vector<std::pair<char*, size_t>> blocks;
  // Sizes sit on both sides of the edges: 16 and 17, then 2048 and 2049, the last pooled size and
  // the first beyond it.
  for (size_t bytes : {1u, 16u, 17u, 100u, 392u, 2048u, 2049u, 5000u}) {
    auto* p = static_cast<char*>(eng::ObjectArena::Allocate(bytes));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << bytes;
#ifndef TAPDRIVE_SANITIZED
    // Pooled blocks of a cache line or more start on one, after smaller ones too.
    if (bytes >= 64 && bytes <= 2048) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u) << bytes;
    }
#endif
    // Writes the full length asked for, since all of it must be usable.
    std::memset(p, 0xab, bytes);
    blocks.emplace_back(p, bytes);
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (size_t j = i + 1; j < blocks.size(); ++j) {
      // Blocks are half-open ranges, so one may start exactly where another ends.
      const bool apart = blocks[i].first + blocks[i].second <= blocks[j].first ||
                         blocks[j].first + blocks[j].second <= blocks[i].first;
      EXPECT_TRUE(apart) << blocks[i].second << " and " << blocks[j].second;
    }
  }
  char* freed = blocks[4].first;
  // The caller passes the size back, and it decides where the block goes for reuse. Index 4 is the
  // 392-byte block.
  eng::ObjectArena::Free(freed, 392);
#ifndef TAPDRIVE_SANITIZED
  // The next object of that size takes the freed block; another size does not.
  void* other = eng::ObjectArena::Allocate(100);
  EXPECT_NE(other, freed);
  eng::ObjectArena::Free(other, 100);
  // 390 bytes get the block freed as 392, because nearby sizes share one pool. That is also why
  // the loop at the end can free it with the recorded 392.
  blocks[4].first = static_cast<char*>(eng::ObjectArena::Allocate(390));
  EXPECT_EQ(blocks[4].first, freed);
#else
  // Here the size must match the recorded 392 exactly, since the final loop passes that number to
  // Free.
  blocks[4].first = static_cast<char*>(eng::ObjectArena::Allocate(392));
#endif
  for (const auto& [p, bytes] : blocks)
    eng::ObjectArena::Free(p, bytes);
}
