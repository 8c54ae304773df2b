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
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;

const glm::vec4 kPanel{0.08f, 0.08f, 0.14f, 0.95f};
const glm::vec4 kWatch{0.20f, 0.45f, 0.90f, 1.0f};
const glm::vec4 kDecline{0.45f, 0.45f, 0.50f, 1.0f};

std::string Title(const std::string& part) {
  if (part == "nitro") return "Free Nitro upgrade!";
  if (part == "wheel") return "Free Wheels upgrade!";
  if (part == "roller") return "Free Roller upgrade!";
  if (part == "engine") return "Free Engine upgrade!";
  return "Free upgrade!";
}

void Marker(eng::World& w, eng::SceneObject& mark) {
  eng::SceneObject& sign = prefab::Node(w, mark, "Sign", {{0.0f, 2.2f, 0.0f}});
  sign.AddComponent<Rotator>().speed = {0.0f, 120.0f, 0.0f};
  prefab::Shape(w, sign, "Ball", MeshKind::Sphere, palette::kGold,
                {{0.0f, 0.35f, 0.0f}, {}, {0.9f, 0.9f, 0.3f}});
  prefab::Shape(w, sign, "Dot", MeshKind::Sphere, palette::kGold,
                {{0.0f, -0.6f, 0.0f}, {}, {0.3f, 0.3f, 0.3f}});
  prefab::Shape(w, mark, "Pad", MeshKind::Cylinder, {1.0f, 0.8f, 0.2f, 0.5f},
                {{0.0f, 0.02f, 0.0f}, {}, {2.5f, 0.02f, 2.5f}});
}

// The offer for one part: the level texts with the watch button, or a note at the top level.
QuestionUpgrader& Offer(eng::World& w, eng::SceneObject& canvas, const std::string& part,
                        Question& question) {
  using namespace prefab;
  eng::SceneObject& panel =
      Element(w, canvas, "Offer", {0.5f, 0.5f}, {0.0f, 150.0f}, {860.0f, 640.0f});
  panel.AddComponent<eng::Image>().color = kPanel;
  auto& offer = panel.AddComponent<QuestionUpgrader>();
  offer.upgraderType = part;
  offer.parent = &question.object();
  Label(w, panel, "Title", Title(part), {0.5f, 1.0f}, {0.0f, -70.0f}, {820.0f, 80.0f}, 56).color =
      palette::kGold;

  eng::SceneObject& upgradable =
      Element(w, panel, "WhenUpgradable", {0.5f, 0.5f}, {0.0f, -20.0f}, {820.0f, 400.0f});
  offer.whenUpgradable = &upgradable;
  offer.previousLevel = &Label(w, upgradable, "PreviousLevel", "lv.0", {0.5f, 0.5f},
                               {-200.0f, 110.0f}, {240.0f, 100.0f}, 64);
  Label(w, upgradable, "Arrow", ">", {0.5f, 0.5f}, {0.0f, 110.0f}, {80.0f, 100.0f}, 64);
  offer.nextLevel = &Label(w, upgradable, "NextLevel", "lv.1", {0.5f, 0.5f}, {200.0f, 110.0f},
                           {240.0f, 100.0f}, 72);
  offer.nextLevel->color = {0.4f, 1.0f, 0.4f, 1.0f};
  eng::Button& watch = Button(w, upgradable, "WatchButton", "Watch video", {0.5f, 0.5f},
                              {0.0f, -40.0f}, {520.0f, 150.0f}, kWatch);
  offer.uBtton = &watch;
  OnClick(watch, offer, "AddRewardToRewardedShownEvent",
          [&offer] { offer.AddRewardToRewardedShownEvent(); });
  eng::SceneObject& loading = Label(w, upgradable, "LoadingAd", "Loading video...", {0.5f, 0.5f},
                                    {0.0f, -150.0f}, {520.0f, 60.0f}, 40)
                                  .object();
  offer.loadingAdUI = &loading;

  eng::SceneObject& top =
      Element(w, panel, "WhenNotUpgradable", {0.5f, 0.5f}, {0.0f, -20.0f}, {820.0f, 400.0f});
  Label(w, top, "Text", "Already at the top level", {0.5f, 0.5f}, {0.0f, 40.0f}, {800.0f, 100.0f},
        52);
  top.SetActive(false);
  offer.whenNotUpgradable = &top;

  eng::Button& decline = Button(w, panel, "NoThanksButton", "No thanks", {0.5f, 0.0f},
                                {0.0f, 65.0f}, {360.0f, 110.0f}, kDecline);
  OnClick(decline, question, "NoThanks", [&question] { question.NoThanks(); });
  return offer;
}

}  // namespace

Question& PlaceQuestionMark(eng::World& world, eng::SceneObject& track,
                            const LevelData::QuestionMark& mark) {
  eng::SceneObject& o =
      prefab::Node(world, track, "Question_" + mark.id, {{0.0f, 0.0f, layout::kRestZ + mark.z}});
  o.SetTag("Question");
  auto& trigger = o.AddComponent<eng::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {6.0f, 4.0f, 1.0f};
  trigger.center = {0.0f, 1.0f, 0.0f};
  Marker(world, o);

  auto& question = o.AddComponent<Question>();
  question.id = mark.id;
  // Inside the question mark, so hiding the mark also takes its offer away.
  eng::SceneObject& canvas = prefab::Canvas(world, "OfferCanvas", &o);
  canvas.AddComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.5f};
  question.canvas = &canvas;
  Offer(world, canvas, mark.part, question);
  canvas.SetActive(false);
  return question;
}

}  // namespace game
