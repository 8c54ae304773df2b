/*
 * Builds a question mark on the track together with the upgrade offer it carries.
 * PlaceQuestionMark makes the trigger, the visible sign and the Question component, then a hidden
 * canvas under the same object, and Offer fills that canvas with a panel holding two alternative
 * contents. Buttons lead back to the components: watching goes to the QuestionUpgrader, while
 * declining and the top-level OK go to the Question. The Question has to exist before the offer is
 * built, since the buttons bind to it.
 */
#include "game/scenes/QuestionPrefab.h"

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Question.h"
#include "game/board/QuestionUpgrader.h"
#include "game/car/Rotator.h"
#include "game/flow/Tags.h"
#include "game/scenes/CanvasLayers.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;

const glm::vec4 kPanel{0.08f, 0.08f, 0.14f, 0.95f};
// Shared by the panel and both contents, so their centres coincide and offsets mean the same in
// each. Half the height is 320: the title reaches up to 295 and the lowest buttons down to -300.
constexpr glm::vec2 kPanelSize{860.0f, 640.0f};

// The part's name on the panel.
std::string PartName(const std::string& part) {
  // Exact, case-sensitive match on the level file's key; an unknown or empty key falls through to
  // the general name.
  if (part == "nitro") return "Nitro";
  if (part == "wheel") return "Wheels";
  if (part == "roller") return "Roller";
  if (part == "engine") return "Engine";
  return "Car part";
}

void Marker(eng::World& w, eng::SceneObject& mark) {
  // The sign has a node of its own so that the spin turns only the ball and dot, not the pad, the
  // trigger or the offer below the mark.
  eng::SceneObject& sign = prefab::Node(w, mark, "Sign", {{0.0f, 2.2f, 0.0f}});
  sign.AddComponent<Rotator>().speed = {0.0f, 120.0f, 0.0f};
  // Flattened to a third of its width, so the spin can be seen; a full sphere would look still.
  prefab::Shape(w, sign, "Ball", MeshKind::Sphere, palette::kGold,
                {{0.0f, 0.35f, 0.0f}, {}, {0.9f, 0.9f, 0.3f}});
  prefab::Shape(w, sign, "Dot", MeshKind::Sphere, palette::kGold,
                {{0.0f, -0.6f, 0.0f}, {}, {0.3f, 0.3f, 0.3f}});
  prefab::Shape(w, mark, "Pad", MeshKind::Cylinder, {1.0f, 0.8f, 0.2f, 0.5f},
                {{0.0f, 0.02f, 0.0f}, {}, {2.5f, 0.02f, 2.5f}});
}

// One of the panel's two contents, filling it: each has its own title and button, so the
// top-level case reads as one message, not as an offer.
eng::SceneObject& Content(eng::World& w, eng::SceneObject& panel, const std::string& name,
                          const std::string& title) {
  // Has no image of its own: the panel's background shows behind whichever content is active.
  eng::SceneObject& o = prefab::Element(w, panel, name, {0.5f, 0.5f}, {}, kPanelSize);
  prefab::Label(w, o, "Title", title, {0.5f, 0.5f}, {0.0f, 250.0f}, {800.0f, 90.0f}, 60).color =
      palette::kGold;
  return o;
}

// The offer for one part: the level texts with the watch button and "No thanks", or, at the
// top level, a note with an "OK".
QuestionUpgrader& Offer(eng::World& w, eng::SceneObject& canvas, const std::string& part,
                        Question& question) {
  using namespace prefab;
  eng::SceneObject& panel = Element(w, canvas, "Offer", {0.5f, 0.5f}, {0.0f, 150.0f}, kPanelSize);
  panel.AddComponent<eng::Image>().color = kPanel;
  auto& offer = panel.AddComponent<QuestionUpgrader>();
  // Takes the raw key, not the display name, which is only for the texts below.
  offer.upgraderType = part;
  offer.parent = &question.object();
  const std::string name = PartName(part);

  eng::SceneObject& upgradable = Content(w, panel, "WhenUpgradable", "Free " + name + " upgrade!");
  offer.whenUpgradable = &upgradable;
  // The component gets pointers to both level labels; "lv.0" and "lv.1" are just their starting
  // texts.
  offer.previousLevel = &Label(w, upgradable, "PreviousLevel", "lv.0", {0.5f, 0.5f},
                               {-200.0f, 120.0f}, {240.0f, 100.0f}, 64);
  Label(w, upgradable, "Arrow", ">", {0.5f, 0.5f}, {0.0f, 120.0f}, {80.0f, 100.0f}, 64);
  offer.nextLevel = &Label(w, upgradable, "NextLevel", "lv.1", {0.5f, 0.5f}, {200.0f, 120.0f},
                           {240.0f, 100.0f}, 72);
  offer.nextLevel->color = {0.4f, 1.0f, 0.4f, 1.0f};
  eng::Button& watch = Button(w, upgradable, "WatchButton", "Watch video", {0.5f, 0.5f},
                              {0.0f, -10.0f}, {520.0f, 150.0f}, palette::kVideo);
  offer.uBtton = &watch;
  // Capturing the local reference by reference binds the component itself, not a variable of this
  // function, so the closure stays valid after Offer returns. The owner is the same component, so
  // the two end together.
  OnClick(watch, offer, "AddRewardToRewardedShownEvent",
          [&offer] { offer.AddRewardToRewardedShownEvent(); });
  // The component is given the label's whole object rather than its text, so it can be switched on
  // and off as one.
  offer.loadingAdUI = &Label(w, upgradable, "LoadingAd", "Loading video...", {0.5f, 0.5f},
                             {0.0f, -120.0f}, {520.0f, 50.0f}, 40)
                           .object();
  eng::Button& decline = Button(w, upgradable, "NoThanksButton", "No thanks", {0.5f, 0.5f},
                                {0.0f, -245.0f}, {360.0f, 110.0f}, palette::kDecline);
  // Declining is the question's business, so the question is both the target and the owner of this
  // binding.
  OnClick(decline, question, "NoThanks", [&question] { question.NoThanks(); });

  eng::SceneObject& top = Content(w, panel, "WhenNotUpgradable", name + " at the top level");
  Label(w, top, "Text", "Your " + name + " cannot go any higher.", {0.5f, 0.5f}, {0.0f, 60.0f},
        {780.0f, 120.0f}, 52);
  eng::Button& ok = Button(w, top, "OkButton", "OK", {0.5f, 0.5f}, {0.0f, -245.0f},
                           {360.0f, 110.0f}, palette::kVideo);
  // The OK button ends the offer through the same call as declining, as there is nothing to accept
  // here.
  OnClick(ok, question, "NoThanks", [&question] { question.NoThanks(); });
  // Both contents fill the same area, so just one may be active; the upgradable one is the
  // starting state.
  top.SetActive(false);
  offer.whenNotUpgradable = &top;
  return offer;
}

}  // namespace

Question& PlaceQuestionMark(eng::World& world, eng::SceneObject& track,
                            const LevelData::QuestionMark& mark) {
  // The mark's z in the level file counts from the rest marker, hence the added kRestZ.
  eng::SceneObject& o =
      prefab::Node(world, track, "Question_" + mark.id, {{0.0f, 0.0f, layout::kRestZ + mark.z}});
  o.SetTag(tag::kQuestion);
  auto& trigger = o.AddComponent<eng::BoxCollider>();
  trigger.isTrigger = true;
  // With its centre raised by 1, the box spans -1 to 3 in height, 3 to each side and 0.5 ahead and
  // behind. As a trigger it reports the car without stopping it.
  trigger.size = {6.0f, 4.0f, 1.0f};
  trigger.center = {0.0f, 1.0f, 0.0f};
  Marker(world, o);

  auto& question = o.AddComponent<Question>();
  question.id = mark.id;
  // Inside the question mark, so hiding the mark also takes its offer away; above the HUD,
  // and its dim layer takes every press while the offer waits.
  eng::SceneObject& canvas = prefab::Canvas(world, "OfferCanvas", &o);
  OnLayer(canvas, CanvasLayer::questionOffer);
  // Made before the offer so that the panel is drawn over the dim layer and its buttons get their
  // presses first.
  prefab::Panel(world, canvas, "Dim", {0.0f, 0.0f, 0.0f, 0.55f});
  question.canvas = &canvas;
  Offer(world, canvas, mark.part, question);
  // Hidden once everything in it is built and bound, so the level starts without an offer on
  // screen; the question holds the canvas pointer.
  canvas.SetActive(false);
  return question;
}

}  // namespace game
