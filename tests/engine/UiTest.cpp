/*
 * Tests the canvas interface: which element a press hits, the draw order, layout and anchors, and
 * the scenario commands that click buttons and check texts. The fixture builds a World with one
 * canvas and a button that counts its clicks. Most tests hand pointer events straight to the
 * Interface and read the counter or the element list; one sends them through Input and whole
 * frames. Settings that affect size or position take effect at the next Layout, while changes to
 * order, parent or visibility show in the element list without one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCommands.h"

namespace {

using eng::Button;
using eng::Image;
using eng::RectTransform;
using eng::SceneObject;

// A 1080 x 1920 screen with one canvas and a 200 x 100 buy button in its middle, at screen
// pixels (440..640, 910..1010).
class UiTest : public ::testing::Test {
 protected:
  // No screen size is set, so the tests rely on the default of 1080 x 1920. Layout comes last
  // because it fits the canvas, and the pixel positions in the tests count on that.
  void SetUp() override {
    eng::Log::SetEcho(false);
    canvas.AddComponent<eng::Canvas>();
    button = &Element("Buy", &canvas, {200, 100});
    button->AddComponent<Image>();
    buy = &button->AddComponent<Button>();
    buy->onClick.Add("count", [this] { ++clicks; });
    ui.Layout();
  }

  // Adds the RectTransform before the caller adds an image, text or button. Without a parent the
  // object becomes a root. The new element sits in the middle of its parent until its anchors are
  // changed.
  SceneObject& Element(const std::string& name, SceneObject* parent, glm::vec2 size) {
    SceneObject& o = world.CreateObject(name, parent);
    o.AddComponent<RectTransform>().sizeDelta = size;
    return o;
  }

  // Skips the Input system and calls the interface directly, so no frame has to run between press
  // and release.
  void Tap(glm::vec2 down, glm::vec2 up) {
    ui.HandlePointer(down, true);
    ui.HandlePointer(up, false);
  }

  eng::MemoryStore store;
  eng::World world{store};
  // The interface reads after the input system, as the game installs them.
  eng::Input& input = world.AddSystem(std::make_unique<eng::Input>());
  eng::Interface& ui = world.AddSystem(std::make_unique<eng::Interface>(world));
  SceneObject& canvas = world.CreateObject("Canvas");
  SceneObject* button = nullptr;
  Button* buy = nullptr;
  int clicks = 0;
  // The first point is the button's centre; the second is 190 pixels above its top edge at 1010.
  const glm::vec2 on{540, 960}, off{540, 1200};
};

TEST_F(UiTest, ClickIsAPressAndReleaseOnTheSameInteractableButton) {
  Tap(on, on);
  EXPECT_EQ(clicks, 1);
  Tap(on, off);  // slid off before letting go
  Tap(off, on);  // pressed elsewhere
  EXPECT_EQ(clicks, 1);

  buy->interactable = false;
  Tap(on, on);
  EXPECT_EQ(clicks, 1);

  // Turning non-interactable while held cancels the click.
  buy->interactable = true;
  ui.HandlePointer(on, true);
  buy->interactable = false;
  ui.HandlePointer(on, false);
  EXPECT_EQ(clicks, 1);

  buy->interactable = true;
  // A hidden button takes no press, even though it is still interactable.
  button->SetActive(false);
  Tap(on, on);
  EXPECT_EQ(clicks, 1);
  button->SetActive(true);
  Tap(on, on);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, TopmostElementTakesThePressAndTheQueryFollowsRaycastTargets) {
  EXPECT_TRUE(ui.IsOverElement(on));
  EXPECT_FALSE(ui.IsOverElement(off));
  // Half a pixel inside the top left corner, at (440.5, 1009.5); the next point is one pixel
  // outside the left edge at 440.
  EXPECT_TRUE(ui.IsOverElement({440.5f, 909.5f + 100}));
  EXPECT_FALSE(ui.IsOverElement({439.0f, 960.0f}));

  // A later sibling draws on top and swallows the press, even without a button.
  SceneObject& cover = Element("Cover", &canvas, {1080, 400});
  // The cover spans y 760 to 1160, so it lies over the button but not over the point used as off.
  Image& coverImage = cover.AddComponent<Image>();
  Tap(on, on);
  EXPECT_EQ(clicks, 0);
  // The cover is still drawn on top but lets presses through to what lies below.
  coverImage.raycastTarget = false;
  Tap(on, on);
  EXPECT_EQ(clicks, 1);

  // The button's label is a child; a press on it reaches the button.
  SceneObject& label = Element("Label", button, {200, 100});
  label.AddComponent<eng::Text>().text = "226 $";
  // The topmost element is the label, which has no button; the press goes up to the parent that
  // has one.
  ASSERT_EQ(ui.ElementAt(on)->component->object().name(), "Label");
  Tap(on, on);
  EXPECT_EQ(clicks, 2);

  // Neither the disabled image nor the label can be hit now, so the point counts as free although
  // both objects are active.
  button->GetComponent<Image>()->SetEnabled(false);
  label.GetComponent<eng::Text>()->raycastTarget = false;
  EXPECT_FALSE(ui.IsOverElement(on));
  button->GetComponent<Image>()->SetEnabled(true);
  canvas.SetActive(false);
  EXPECT_FALSE(ui.IsOverElement(on));
}

TEST_F(UiTest, ElementsDrawInHierarchyOrder) {
  SceneObject& panel = Element("Panel", &canvas, {500, 500});
  panel.AddComponent<Image>();
  Element("Title", &panel, {100, 100}).AddComponent<eng::Text>();
  SceneObject& hidden = Element("Hidden", &panel, {100, 100});
  hidden.AddComponent<Image>();
  hidden.SetActive(false);
  std::string order;
  for (const auto& e : ui.Elements())
    order += e.component->object().name() + " ";
  // Parents come before their children and siblings follow in the order they were made. The hidden
  // element is left out.
  EXPECT_EQ(order, "Buy Panel Title ");
}

TEST_F(UiTest, CanvasesDrawAndTakeThePressBySortOrderTiesInHierarchyOrder) {
  // A full-screen panel on a second canvas, made after the buy button's.
  SceneObject& modal = world.CreateObject("Modal");
  auto names = [this] {
    std::string order;
    for (const auto& e : ui.Elements())
      order += e.component->object().name() + " ";
    return order;
  };
  auto& modalCanvas = modal.AddComponent<eng::Canvas>();
  Element("Dim", &modal, {1080, 1920}).AddComponent<Image>();
  ui.Layout();
  // Equal orders: the later root draws on top and takes the press.
  EXPECT_EQ(names(), "Buy Dim ");
  Tap(on, on);
  EXPECT_EQ(clicks, 0);

  // The new order shows in the list at once, with no Layout in between. The first canvas now has 5
  // against 0 and moves to the top.
  canvas.GetComponent<eng::Canvas>()->sortOrder = 5;
  EXPECT_EQ(names(), "Dim Buy ");
  Tap(on, on);
  EXPECT_EQ(clicks, 1);

  modalCanvas.sortOrder = 10;
  EXPECT_EQ(names(), "Buy Dim ");
  // The panel on top has no button, and the search does not go on to the one beneath it.
  EXPECT_EQ(ui.ButtonAt(on), nullptr);
  EXPECT_TRUE(ui.IsOverElement(off));

  // A nested canvas draws with its parent unless it overrides the sorting.
  SceneObject& popup = Element("Popup", button, {100, 100});
  popup.AddComponent<Image>();
  auto& nested = popup.AddComponent<eng::Canvas>();
  // Has no effect yet: without overrideSorting the popup stays with its parent canvas at 5, below
  // the panel at 10.
  nested.sortOrder = 20;
  EXPECT_EQ(names(), "Buy Popup Dim ");
  nested.overrideSorting = true;
  EXPECT_EQ(names(), "Buy Dim Popup ");
  modal.SetActive(false);
  EXPECT_EQ(names(), "Buy Popup ");

  // Ties go by where a canvas sits in the hierarchy, not by when it was made.
  SceneObject& made = Element("Made", nullptr, {100, 100});
  made.AddComponent<Image>();
  auto& madeCanvas = made.AddComponent<eng::Canvas>();
  SceneObject& sibling = Element("Sibling", button, {100, 100});
  sibling.AddComponent<Image>();
  auto& siblingCanvas = sibling.AddComponent<eng::Canvas>();
  // Made is older than Sibling but joins the button after it, so its place among the children and
  // its age now disagree.
  made.SetParent(button);
  for (eng::Canvas* c : {&madeCanvas, &siblingCanvas}) {
    c->overrideSorting = true;
    c->sortOrder = 20;
  }
  // Popup, Sibling and Made share the order 20 and are listed as they stand under the button.
  EXPECT_EQ(names(), "Buy Popup Sibling Made ");
}

TEST_F(UiTest, ElementsFollowObjectsMovedInAndOutOfACanvasFromOtherTrees) {
  auto names = [this] {
    std::string order;
    for (const auto& e : ui.Elements())
      order += e.component->object().name() + " ";
    return order;
  };
  SceneObject& outside = world.CreateObject("Outside");
  SceneObject& badge = Element("Badge", &outside, {10, 10});
  badge.AddComponent<Image>();
  EXPECT_EQ(names(), "Buy ");
  badge.SetParent(&canvas);
  EXPECT_EQ(names(), "Buy Badge ");
  // The badge now belongs to the canvas, so hiding its former parent must not affect it.
  outside.SetActive(false);  // another tree: the list stays right
  badge.GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(names(), "Buy ");
  badge.GetComponent<Image>()->SetEnabled(true);
  badge.SetParent(&outside);
  EXPECT_EQ(names(), "Buy ");
  world.Destroy(*button);
  // The list is read after a frame has passed, by when the destroyed button must be gone from it.
  world.Frame(0.02f);
  EXPECT_EQ(names(), "");
}

TEST_F(UiTest, LayoutFollowsNewCanvasesAndChangedSettingsOnly) {
  auto& c = *canvas.GetComponent<eng::Canvas>();
  // Nothing changed: a canvas moved by hand stays where it is.
  canvas.transform().SetPosition({10, 10, 0});
  ui.Layout();
  EXPECT_EQ(canvas.transform().position(), glm::vec3(10, 10, 0));

  // Half the reference on the same screen doubles the scale: 1080 / 540 = 2. The change also makes
  // the layout run again, which undoes the move made by hand.
  c.referenceResolution = {540, 960};
  ui.Layout();
  EXPECT_NEAR(c.scaleFactor(), 2.0f, 1e-4);
  EXPECT_EQ(canvas.transform().position(), glm::vec3(540, 960, 0));

  // A canvas made after the last layout is fitted by the next one.
  SceneObject& later = world.CreateObject("Later");
  auto& l = later.AddComponent<eng::Canvas>();
  l.referenceResolution = {2160, 3840};
  ui.Layout();
  EXPECT_NEAR(l.scaleFactor(), 0.5f, 1e-4);
}

TEST_F(UiTest, ExpandKeepsTheReferenceInsideAnyScreen) {
  auto& c = *canvas.GetComponent<eng::Canvas>();
  c.screenMatchMode = eng::ScreenMatchMode::Expand;
  struct Case {
    glm::vec2 screen, size;
  };
  // Expand takes the smaller of the two ratios. For 1920x1080 these are 1920 / 1080 = 1.78 and
  // 1080 / 1920 = 0.5625, so the canvas is 1920 / 0.5625 = 3413.33 wide and 1920 high.
  for (const Case& k : {Case{{540, 960}, {1080, 1920}}, Case{{1080, 2400}, {1080, 2400}},
                        Case{{1920, 1080}, {3413.33f, 1920}}}) {
    c.Fit(k.screen);
    EXPECT_NEAR(c.size().x, k.size.x, 0.01) << k.screen.x << "x" << k.screen.y;
    EXPECT_NEAR(c.size().y, k.size.y, 0.01) << k.screen.x << "x" << k.screen.y;
  }
}

TEST_F(UiTest, AnchorsPlaceElementsAndKeepTheirPlaceWhenTheScreenChanges) {
  SceneObject& corner = Element("Corner", &canvas, {100, 50});
  RectTransform& r = *corner.GetComponent<RectTransform>();
  // Anchors and pivot in the top right corner: the element's own corner sits 10 units in from
  // (1080, 1920), at (1070, 1910), and its lower left at (970, 1860).
  r.anchorMin = r.anchorMax = r.pivot = {1, 1};
  r.SetAnchoredPosition({-10, -10});
  // With the anchors at opposite corners a size of zero means no difference from the parent, so
  // the element fills it.
  SceneObject& full = Element("Full", &canvas, {0, 0});
  RectTransform& f = *full.GetComponent<RectTransform>();
  f.anchorMin = {0, 0};
  f.anchorMax = {1, 1};
  f.SetAnchoredPosition({0, 0});

  auto expectRect = [](const RectTransform& rt, glm::vec2 min, glm::vec2 size) {
    const eng::ScreenRect s = rt.screenRect();
    EXPECT_NEAR(s.min.x, min.x, 1e-3);
    EXPECT_NEAR(s.min.y, min.y, 1e-3);
    EXPECT_NEAR(s.size.x, size.x, 1e-3);
    EXPECT_NEAR(s.size.y, size.y, 1e-3);
  };
  expectRect(r, {970, 1860}, {100, 50});
  expectRect(f, {0, 0}, {1080, 1920});

  // Half the pixels: the reference resolution scales down and the corner stays a corner.
  ui.SetScreenSize({540, 960});
  ui.Layout();
  // The scale is now 0.5, so the corner's position and size in pixels are halved, while its
  // anchored position stays -10 in canvas units.
  expectRect(r, {485, 930}, {50, 25});
  expectRect(f, {0, 0}, {540, 960});
  EXPECT_NEAR(r.anchoredPosition().x, -10, 1e-3);

  // A wider screen keeps the full-screen element full.
  ui.SetScreenSize({1440, 1920});
  ui.Layout();
  expectRect(f, {0, 0}, {1440, 1920});

  // Width and height are set keeping the anchors.
  f.SetWidth(100);
  EXPECT_NEAR(f.width(), 100, 1e-3);
  EXPECT_EQ(f.anchorMax, glm::vec2(1, 1));
}

TEST_F(UiTest, WorldPositionOfAnElementIsScreenPixels) {
  // A hand that follows the finger sets its position in screen pixels.
  SceneObject& hand = Element("Hand", &canvas, {80, 80});
  hand.AddComponent<Image>();
  hand.transform().SetPosition({300, 400, 0});
  // Halves the 80 units to 40 pixels, so the hand covers x 280 to 320 and y 380 to 420. The z
  // scale of zero must not spoil the hit test.
  hand.transform().SetLocalScale({0.5f, 0.5f, 0.0f});
  const eng::ScreenRect s = hand.GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(s.center().x, 300, 1e-3);
  EXPECT_NEAR(s.center().y, 400, 1e-3);
  EXPECT_NEAR(s.size.x, 40, 1e-3);
  EXPECT_TRUE(ui.IsOverElement({310, 410}));
  EXPECT_FALSE(ui.IsOverElement({330, 400}));
}

TEST_F(UiTest, PressOnTheInterfaceIsNotATapOnTheTrack) {
  // A world set up as the game installs it: the interface reads after the input system.
  eng::World w2{store};
  eng::Input& in2 = w2.AddSystem(std::make_unique<eng::Input>());
  eng::Interface& ui2 = w2.AddSystem(std::make_unique<eng::Interface>(w2));
  SceneObject& c2 = w2.CreateObject("Canvas");
  c2.AddComponent<eng::Canvas>();
  SceneObject& b2 = w2.CreateObject("Buy", &c2);
  b2.AddComponent<RectTransform>().sizeDelta = {200, 100};
  b2.AddComponent<Image>();
  int clicked = 0;
  b2.AddComponent<Button>().onClick.Add("count", [&] { ++clicked; });

  in2.FeedPointer(0, on, true);
  w2.Frame(0.016f);
  // Input can tell that this press belongs to the interface, which lets game code ignore it as a
  // tap.
  EXPECT_TRUE(in2.IsOverInterface(0));
  in2.FeedPointer(0, on, false);
  w2.Frame(0.016f);
  EXPECT_EQ(clicked, 1);

  in2.FeedPointer(0, off, true);
  w2.Frame(0.016f);
  EXPECT_FALSE(in2.IsOverInterface(0));
  // A press beside the button leaves none held.
  EXPECT_EQ(ui2.pressedButton(), nullptr);
}

TEST_F(UiTest, ScenarioClickAndCheckText) {
  eng::Scenario s;
  eng::AddUiCommands(s);
  // The step function runs whole frames, so a command that lets time pass moves the same world the
  // test looks at.
  eng::ScenarioContext ctx{world,
                           [this](long n) {
                             for (long i = 0; i < n; ++i)
                               world.Frame(1.0f / 60);
                           },
                           1.0f / 60,
                           "",
                           0,
                           false};
  SceneObject& label = Element("Label", button, {200, 100});
  eng::Text& text = label.AddComponent<eng::Text>();
  // Added after the fixture's "count" handler, and handlers run in that order, so the text already
  // shows the new number.
  buy->onClick.Add("label", [&] { text.text = "bought " + std::to_string(clicks); });

  // Returns the parse error if there is one, otherwise the result of the run; an empty string
  // means success. The name "t" and the line number start the messages below.
  auto run = [&](const std::string& script) {
    const std::string parsed = s.Parse(script, "t");
    return parsed.empty() ? s.Run(ctx) : parsed;
  };
  // The text is found both on the label itself and from the button above it, which has no Text of
  // its own.
  EXPECT_EQ(run("click Canvas/Buy\ncheck-text Canvas/Buy/Label \"bought 1\"\n"
                "check-text Canvas/Buy \"bought 1\""),
            "");
  EXPECT_EQ(clicks, 1);

  EXPECT_EQ(run("check-text Canvas/Buy/Label nope"),
            "t:1: check failed: Canvas/Buy/Label text: expected \"nope\", actual \"bought 1\"");
  EXPECT_EQ(run("click Canvas"), "t:1: no Button on 'Canvas'");
  EXPECT_EQ(run("click Nowhere"), "t:1: no object at 'Nowhere'");
  buy->interactable = false;
  // Pressing a button that is not interactable is no error for the scenario; it just has no
  // effect, as for a player. A hidden or covered button does fail, further down.
  EXPECT_EQ(run("click Canvas/Buy"), "");
  EXPECT_EQ(clicks, 1);
  button->SetActive(false);
  EXPECT_EQ(run("click Canvas/Buy"), "t:1: the button 'Canvas/Buy' is hidden");
  button->SetActive(true);
  buy->interactable = true;

  // Something lying on top takes the press: the click fails naming it, and nothing is bought.
  SceneObject& splash = world.CreateObject("Splash");
  // Order 1 puts this canvas above the first one, which has 0, and its picture covers the whole
  // screen.
  splash.AddComponent<eng::Canvas>().sortOrder = 1;
  Element("Picture", &splash, {1080, 1920}).AddComponent<Image>();
  EXPECT_EQ(run("click Canvas/Buy"),
            "t:1: the button 'Canvas/Buy' is covered: 'Splash/Picture' takes the press");
  EXPECT_EQ(clicks, 1);
  splash.SetActive(false);
  button->GetComponent<Image>()->raycastTarget = false;
  // The label has to be switched off as well, since a press on it would still reach the button.
  label.GetComponent<eng::Text>()->raycastTarget = false;
  EXPECT_EQ(run("click Canvas/Buy"), "t:1: nothing on screen takes a press on 'Canvas/Buy'");
}

}  // namespace
