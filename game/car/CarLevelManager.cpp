#include "game/car/CarLevelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/board/GameplayController.h"
#include "game/board/Question.h"
#include "game/board/UpgradeVisualizer.h"
#include "game/board/Upgrader.h"
#include "game/board/UpgraderType.h"
#include "game/car/CarPositionerScript.h"
#include "game/car/MoneyVisual.h"
#include "game/car/NitroController.h"
#include "game/car/TapCheck.h"
#include "game/car/WheelScript.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedState.h"
#include "game/flow/Tags.h"
#include "game/flow/Truncate.h"
#include "game/obstacles/ObstacleController.h"

namespace game {
namespace {

// The setters hide the whole list before showing one model, so they need not know which level was
// shown before.
void HideAll(eng::List<eng::Ptr<eng::SceneObject>>& models) {
  for (auto& m : models)
    m->SetActive(false);
}

// How far before the finish line a car whose rest marker lies beyond it starts.
constexpr float kFinishGap = 1.0f;

std::string LevelLabel(int l) {
  return "lv." + eng::FormatInt(l);
}

// (int) of a float, defined for every input: the balance lives in 32-bit integers.
int64_t TruncateToInt(float v) {
  // The 64-bit result lets SetMoney add two such values without overflow before it clamps the sum.
  return TruncateToInt32(v);
}

}  // namespace

void CarLevelManager::Reflect(eng::FieldVisitor& v) {
  v("gM", gM)("nitros", nitros)("wheels", wheels)("rollers", rollers)(
      "engineVisuals", engineVisuals)("moneySpawnPoints", moneySpawnPoints)(
      "carPositionerScript", carPositionerScript)("controller", controller)(
      "wheelLevelText", wheelLevelText)("nitroLevelText", nitroLevelText)(
      "engineLevelText", engineLevelText)("rollerLevelText", rollerLevelText)("minPos", minPos)(
      "maxPos", maxPos)("minPosfirstPos", minPosfirstPos)("carLevel", carLevel)(
      "nitroLevel", nitroLevel)("wheelLevel", wheelLevel)("engineLevel", engineLevel)(
      "rollerLevel", rollerLevel)("diggerLevel", diggerLevel)("chainLevel", chainLevel)(
      "deactiveMoneyVisuals", deactiveMoneyVisuals)("moneyText", moneyText)("moneyUI", moneyUI)(
      "clickerArea", clickerArea)("moneyVisualparent", moneyVisualparent)(
      "moneyvisual", moneyvisual)("fakeRope", fakeRope)("moneyMulitplier", moneyMulitplier)(
      "visualiser", visualiser)("autoTap", autoTap)("positionerZMultiplier", positionerZMultiplier)(
      "engineVisualize", engineVisualize)("diggers2", diggers2)("obstacles", obstacles)(
      "obstacleIds", obstacleIds);
}

void CarLevelManager::OnFirstFrame() {
  eng::World& w = world();
  eng::PrefStore& store = w.store();
  const std::string& name = object().name();

  if (positionerZMultiplier == 0.0f) positionerZMultiplier = 1.0f;
  CreateMoneyPool();
  visualiser = w.FindObjectOfType<UpgradeVisualizer>();
  gM = w.FindObjectOfType<GameManager>();
  carPositionerScript = w.FindObjectOfType<CarPositionerScript>();
  controller = w.FindObjectOfType<GameplayController>();
  moneyMulitplier = 1.0f;
  minPosfirstPos = minPos->transform().localPosition();
  // The read mends a balance no play can reach (an edited or damaged save).
  SetMoney(0.0f);

  // The read keeps each level within what its upgraders reach, so the car shows its models and
  // keeps a sound reach. A part list shorter than that range still ends only that restore, so
  // the car gets its other levels, its lock, its place and its income.
  const auto restore = [&](UpgraderType type) {
    const PartKind& kind = Kind(type);
    const int level = Read(store, *kind.savedLevel, name);
    w.Guard(*this, kind.setterName, [&] { (this->*kind.setLevel)(level); });
  };
  for (UpgraderType t : {UpgraderType::nitro, UpgraderType::wheel, UpgraderType::digger,
                         UpgraderType::chain, UpgraderType::engine, UpgraderType::roller})
    restore(t);

  Write(store, saved::lock, name, 1);
  SetCarPos();
  Invoke("GetMoneyTimer", 1.0f, [this] { GetMoneyTimer(); });
}

void CarLevelManager::Tick() {
  TapIncome();
}

void CarLevelManager::OnTriggerEntry(eng::Collider& other) {
  eng::SceneObject& o = other.object();
  eng::PrefStore& store = world().store();
  if (o.CompareTag(tag::kFinish)) {
    for (const std::string& id : obstacleIds)
      Write(store, saved::passed, id, "false");
    // Without a GameManager, crossing the finish clears only the obstacles' passed marks.
    if (gM) {
      if (auto* board = world().FindObjectOfType<GameplayController>()) {
        board->platform->transform().SetLocalPosition({500.0f, 0.0f, 0.0f});
        board->levelCanvas->SetActive(false);
      }
      gM->Success();
      const std::string& name = object().name();
      // These writes go to the store alone. The fields and the models on show keep their values;
      // the saved ones count when OnFirstFrame reads them again.
      Write(store, saved::nitroLevel, name, 0);
      Write(store, saved::wheelLevel, name, 1);
      Write(store, saved::engineLevel, name, 0);
      Write(store, saved::rollerLevel, name, 0);
    }
  }
  if (o.CompareTag(tag::kQuestion)) {
    eng::Deref(o.GetComponent<Question>(), "Question").OpenCanvas();
  }
}

void CarLevelManager::SetNitroLevel(int l) {
  HideAll(nitros);
  nitroLevel = l;
  nitros[l]->SetActive(true);
  carPositionerScript->nitro = nitros[l]->GetComponent<NitroController>();
  nitroLevelText->text = LevelLabel(l);
  SetMinMax();
  if (nitroLevel >= 1) {
    carPositionerScript->carMoveState = CarMoveState::goMin;
    for (auto& ps : carPositionerScript->wheelParticles)
      ps->object().SetActive(true);
    // A car that drives has had its lessons; none of them comes back in this level.
    if (controller) {
      controller->tutorial1->SetActive(false);
      controller->tutorial2->SetActive(false);
    }
  } else if (controller) {
    // Both lessons stand; the hint director shows the one that is true of the board.
    controller->tutorial1->SetActive(true);
    controller->tutorial2->SetActive(true);
  }
  Write(world().store(), saved::nitroLevel, object().name(), l);
  visualiser->Visualize(l, UpgraderTypeString(UpgraderType::nitro));
  // The free starter nitro depends on the car's nitro.
  if (controller) controller->CheckSpawnable();
}

void CarLevelManager::SetWheelLevel(int l) {
  for (auto& wheel : wheels)
    eng::Deref(wheel->GetComponent<WheelScript>(), "WheelScript").SetLevel(l);
  // The field has to change before SetMinMax runs, since the reach is summed from the fields and
  // not from the store.
  wheelLevel = l;
  wheelLevelText->text = LevelLabel(l);
  Write(world().store(), saved::wheelLevel, object().name(), l);
  visualiser->Visualize(l, UpgraderTypeString(UpgraderType::wheel));
  SetMinMax();
}

void CarLevelManager::SetDiggerlevel(int l) {
  // A car without digger models ignores the call: diggerLevel keeps its value and nothing is
  // saved.
  if (diggers2.empty()) return;
  HideAll(diggers2);
  diggers2[l]->SetActive(true);
  diggerLevel = l;
  Write(world().store(), saved::diggerLevel, object().name(), l);
  SetMinMax();
}

// There is no model list or label for chains; the level is handed to each wheel. SetMinMax then
// weighs it against the obstacles that are not of the digger type.
void CarLevelManager::SetChainlevel(int l) {
  Write(world().store(), saved::chainLevel, object().name(), l);
  for (auto& wheel : wheels) {
    eng::Deref(wheel->GetComponent<WheelScript>(), "WheelScript").SetChainLevel(l);
  }
  chainLevel = l;
  SetMinMax();
}

void CarLevelManager::SetEngineLevel(int l) {
  engineLevel = l;
  if (engineLevelText) engineLevelText->text = LevelLabel(l);
  // engineVisuals is indexed only when engineVisualize is set, so a car can have engine levels
  // without a model for each.
  if (engineVisualize) {
    HideAll(engineVisuals);
    engineVisuals[l]->SetActive(true);
  }
  visualiser->Visualize(l, UpgraderTypeString(UpgraderType::engine));
  Write(world().store(), saved::engineLevel, object().name(), l);
  SetMinMax();
}

void CarLevelManager::SetRollerLevel(int l) {
  // As with the diggers, a car without roller models leaves its level and its save untouched.
  if (rollers.empty()) return;
  HideAll(rollers);
  if (l >= 1) fakeRope->SetActive(true);
  visualiser->Visualize(l, UpgraderTypeString(UpgraderType::roller));
  rollers[l]->SetActive(true);
  rollerLevel = l;
  rollerLevelText->text = LevelLabel(l);
  Write(world().store(), saved::rollerLevel, object().name(), l);
  SetMinMax();
}

// Both markers are rebuilt from minPosfirstPos and not from where they stand, so repeated calls
// with the same levels and obstacles give the same reach.
void CarLevelManager::SetMinMax() {
  // Digger and chain levels add nothing to the reach; they count only against obstacles.
  carLevel = nitroLevel + wheelLevel + engineLevel + rollerLevel;
  eng::Transform& minT = minPos->transform();
  eng::Transform& maxT = maxPos->transform();
  // A level is worth five units, and a sum of 1 is the starting point. With a start z of 10 and a
  // multiplier of 1, carLevel 1 leaves minPos at 10, and carLevel 4 puts it at 25 and maxPos at
  // 30.
  const float steps = static_cast<float>(5 * carLevel - 5);
  minT.SetLocalPosition(
      {minPosfirstPos.x, minPosfirstPos.y, minPosfirstPos.z + positionerZMultiplier * steps});
  maxT.SetLocalPosition(minT.localPosition() + glm::vec3(0.0f, 0.0f, 5.0f));
  if (obstacles.empty()) {
    // Nothing blocks any more: the board offers car parts again.
    if (controller) controller->onlySpawnChain = controller->onlySpawnDigger = false;
    return;
  }

  // Last to first, so the nearest unbeaten obstacle is the one that clamps the reach.
  for (size_t i = 0; i < obstacles.size(); ++i) {
    // The index is mirrored instead of counting i down, because an unsigned counter never drops
    // below 0 and would not end such a loop.
    ObstacleController& obstacle = *obstacles[obstacles.size() - 1 - i];
    const int tool = obstacle.obstacleType == ObstacleType::digger ? diggerLevel : chainLevel;
    const float stopZ = obstacle.obstaclePos->transform().localPosition().z;
    bool blocks = false;
    // With maxPos at 30, an unbeaten obstacle that stops at 22 sets maxPos to 22 and minPos to 20,
    // while one at 40 changes nothing. Later rounds compare with the shortened maxPos, so the
    // smallest stop wins.
    if (tool < obstacle.level && maxT.localPosition().z > stopZ) {
      const glm::vec3 p = maxT.localPosition();
      maxT.SetLocalPosition({p.x, p.y, stopZ});
      minT.SetLocalPosition(maxT.localPosition() + glm::vec3(0.0f, 0.0f, -2.0f));
      blocks = true;
    }
    if (!controller) continue;
    if (obstacle.obstacleType == ObstacleType::digger) {
      controller->onlySpawnChain = false;
      controller->onlySpawnDigger = blocks;
    } else {
      controller->onlySpawnChain = blocks;
      controller->onlySpawnDigger = false;
    }
  }
}

void CarLevelManager::SetCarPos() {
  transform().SetLocalPosition(minPos->transform().localPosition());
  // A rest marker at or past the finish would start the car beyond the finish line, which it
  // then never crosses: it waits just before the line instead and drives over it.
  const eng::SceneObject* finish = world().FindWithTag(tag::kFinish);
  if (!finish) return;
  const eng::Collider* line = finish->GetComponent<eng::Collider>();
  // The near face of the finish collider is where contact begins; without a collider the object's
  // own position stands in.
  const float lineZ = line ? line->bounds().min.z : finish->transform().position().z;
  // The marker was copied in local coordinates, but the comparison with the finish is made in
  // world coordinates.
  glm::vec3 p = transform().position();
  const eng::Collider* body = object().GetComponent<eng::Collider>();
  // How far the car's collider reaches ahead of its position, so that the nose is held back from
  // the line and not just the pivot.
  const float front = body ? body->bounds().max.z - p.z : 0.0f;
  // With the line at 100 and a front of 2, a car at 98 would end at 101 with the gap added, so it
  // is moved back to 97. A car at 97 or less stays where it is.
  if (p.z + front + kFinishGap <= lineZ) return;
  p.z = lineZ - kFinishGap - front;
  transform().SetPosition(p);
}

void CarLevelManager::SetMoney(float f) {
  eng::PrefStore& store = world().store();
  if (f > 0.0f) {
    f = moneyMulitplier * f;
    Write(store, saved::totalEarn, Read(store, saved::totalEarn) + f);
  }
  // In 64 bits, where two 32-bit amounts cannot overflow; the write saturates into the range.
  const int64_t sum = TruncateToInt(Read(store, saved::money)) + TruncateToInt(f);
  Write(store, saved::money, static_cast<float>(sum));
  moneyText->text = eng::FormatZero(Read(store, saved::money));
  eng::Animation& anim = eng::Deref(moneyUI->GetComponent<eng::Animation>(), "Animation");
  anim.Stop();
  anim.Play();
  if (controller) controller->CheckSpawnable();
}

void CarLevelManager::GetMoneyTimer() {
  // Rearmed before the idle check, so the timer keeps running while an idle car earns nothing, and
  // income resumes once the car moves.
  Invoke("GetMoneyTimer", 1.0f, [this] { GetMoneyTimer(); });
  if (carPositionerScript->carMoveState == CarMoveState::idle) return;
  SetMoney(Read(world().store(), saved::income));
  CreateMoneyVisual();
}

void CarLevelManager::TapIncome() {
  // With autoTap set, a tap by hand pays nothing here.
  if (autoTap) return;
  if (!IsCountedTap(world(), clickerArea)) return;
  if (carPositionerScript->carMoveState == CarMoveState::idle) return;
  // A tap drops the fraction before SetMoney multiplies: an income of 2.5 at a multiplier of 2
  // pays 4, where the timer pays 5.
  SetMoney(std::trunc(Read(world().store(), saved::income)));
  CreateMoneyVisual();
}

void CarLevelManager::CreateMoneyVisual() {
  // Drawn before the check for a free popup, so the random sequence advances equally whether or
  // not one is shown.
  const int index = world().random().Range(0, static_cast<int>(moneySpawnPoints.size()));
  // With no free popup none is shown; the payment has been made already.
  if (deactiveMoneyVisuals.empty()) return;
  eng::SceneObject& popup = *deactiveMoneyVisuals.front();
  eng::Transform& point = moneySpawnPoints[index]->transform();
  popup.transform().SetPositionAndRotation(point.position(), point.rotation());
  const float amount = Read(world().store(), saved::income) * moneyMulitplier;
  eng::Deref(popup.GetComponentInChildren<eng::Text>(true), "Text").text =
      eng::FormatZero(amount) + " $";
  // Placed and labelled before it is activated, so it does not appear with the text or position of
  // its last use.
  popup.SetActive(true);
  // The popup is searched for again instead of erasing the front, since activating it can run
  // hooks that change the list.
  const auto it = std::find(deactiveMoneyVisuals.begin(), deactiveMoneyVisuals.end(),
                            eng::Ptr<eng::SceneObject>(&popup));
  if (it != deactiveMoneyVisuals.end()) deactiveMoneyVisuals.erase(it);
}

void CarLevelManager::CreateMoneyPool() {
  eng::SceneObject& parent = *moneyVisualparent;
  // The popups are made once and reused. This count is also the limit on how many can show at the
  // same time.
  for (int i = 0; i < kMoneyPoolSize; ++i) {
    eng::SceneObject& popup = world().Instantiate(*moneyvisual, parent.transform().position(),
                                                  parent.transform().rotation(), &parent);
    popup.SetActive(false);
    // An active template's copy scheduled its own hiding; a popup shown soon after must not
    // lose it early.
    if (auto* visual = popup.GetComponent<MoneyVisual>()) visual->CancelInvoke("Disable");
    // A popup made active hands itself back in its disable hook; each enters the list once.
    const eng::Ptr<eng::SceneObject> p(&popup);
    if (std::find(deactiveMoneyVisuals.begin(), deactiveMoneyVisuals.end(), p) ==
        deactiveMoneyVisuals.end()) {
      deactiveMoneyVisuals.push_back(p);
    }
  }
}

}  // namespace game
