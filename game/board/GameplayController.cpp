#include "game/board/GameplayController.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/board/DockScript.h"
#include "game/board/IncomeButton.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedState.h"
#include "game/flow/Truncate.h"
#include "game/presentation/Juice.h"
#include "game/services/AdService.h"
#include "game/services/EventNames.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"

namespace game {

namespace {

constexpr float kDefaultMaxCost = 1e14f;
// The reward handler is added and removed under this one name, so both calls must use it.
constexpr const char* kRewardHandler = "SpawnUpgraderReward";

std::string PriceLabel(float price) {
  return eng::FormatZero(price) + " $";
}

// A piece of the "costs" text as a number, with the blanks and the plus sign a hand-written
// list may carry; nothing else may follow the number.
bool ParsePrice(std::string_view piece, float& out) {
  // The cast matters because isspace is undefined for negative char values.
  while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front())))
    piece.remove_prefix(1);
  while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back())))
    piece.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so it is taken off first.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return false;
#ifdef __EMSCRIPTEN__
  // The browser's libc++ has no floating-point from_chars.
  const std::string text(piece);
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  // The whole piece must be used up, so "12x" is refused, and so are infinities and NaN.
  return end == text.c_str() + text.size() && std::isfinite(out);
#else
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
  return ec == std::errc() && end == piece.data() + piece.size() && std::isfinite(out);
#endif
}

template <class F>
void ForEachOnBoard(const eng::World& w, F&& f) {
  for (eng::Component* c : w.ComponentsOfType<Upgrader>()) {
    const Upgrader* u = eng::ComponentCast<Upgrader>(c);
    if (u && u->onBoard()) f(*u);
  }
}

// The type string a dock keeps for `u`; a car-part kind set when it was placed is known before
// the upgrader's first frame fills in its own string.
const char* SavedType(const Upgrader& u) {
  const PartKind& kind = Kind(u.upgraderType);
  return kind.carPart ? kind.typeString : u.typeString.c_str();
}

}  // namespace

void GameplayController::Reflect(eng::FieldVisitor& v) {
  v("draggingObj", draggingObj)("clm", clm)("docks", docks)("firstDock", firstDock)(
      "spawnerButton", spawnerButton)("spawnerButtonWithAdd", spawnerButtonWithAdd)(
      "upgraderTemplate", upgraderTemplate)("spawnCost", spawnCost)("spawnCostText", spawnCostText)(
      "tutorial1", tutorial1)("tutorial2", tutorial2)("gM", gM)("incomebtn", incomebtn)(
      "notenouhgccost", notenouhgccost)("newItemCostAcceleration", newItemCostAcceleration)(
      "level2OfferAfterSpawns", level2OfferAfterSpawns)("base_Value", base_Value)(
      "increment", increment)("expo_ratio", expo_ratio)("max_cost_value", max_cost_value)(
      "costsString", costsString)("costs", costs)("platform", platform)("levelCanvas", levelCanvas)(
      "onlySpawnChain", onlySpawnChain)("onlySpawnDigger", onlySpawnDigger);
}

void GameplayController::OnFirstFrame() {
  // Without the service every lookup answers its default, as an empty configuration does.
  const RemoteSettings none;
  const RemoteSettings* found = world().GetSystem<RemoteSettings>();
  const RemoteSettings& remote = found ? *found : none;

  max_cost_value = remote.Get(remote::maxCostValue);
  if (max_cost_value == 0.0f) max_cost_value = kDefaultMaxCost;
  costsString = remote.Get(remote::costs).value_or("0");
  ConvertStringToFloatList(costsString);
  base_Value = remote.Get(remote::baseValue);
  increment = remote.Get(remote::increment);
  expo_ratio = remote.Get(remote::expoRatio);
  if (base_Value == 0.0f) base_Value = 1.0f;
  if (increment == 0.0f) increment = 215.0f;
  if (expo_ratio == 0.0f) expo_ratio = 10.0f;
  level2OfferAfterSpawns = remote.Get(remote::level2OfferAfterSpawns);
  newItemCostAcceleration = remote.Get(remote::newItemCostAcceleration);
  if (newItemCostAcceleration == 0.0f) newItemCostAcceleration = 12.5f;

  gM = world().FindObjectOfType<GameManager>();
  clm = world().FindObjectOfType<CarLevelManager>();
  for (DockScript* d : world().FindObjectsOfType<DockScript>())
    docks.push_back(d);
  // Spares for half the docks: with the ones fitted or merged coming back that covers a level,
  // and a spare never shown still costs each frame a little in the tick lists.
  if (upgraderTemplate) pool_.Warm(world(), *upgraderTemplate, object(), (docks.size() + 1) / 2);
  free_.reserve(docks.size());
  found_.reserve(2 * docks.size());

  CheckSpawnable();
  eng::Log::Write("Game_Started");
}

void GameplayController::LateTick() {
  // A kill loses nothing the player saw: a change of the board is written in the frame it
  // happens, in the same commit as the money that paid for it.
  if (erased_ || docks.empty()) return;
  TakeBoard(current_);
  if (current_ != saved_) WriteBoard(false);
#ifndef NDEBUG
  if (const std::string fault = BoardFault(); !fault.empty()) eng::Log::Write("Board: " + fault);
#endif
}

void GameplayController::OnQuit() {
  SaveDocks();
}

float GameplayController::SpawnPrice(int n) const {
  double price;
  if (n >= 0 && static_cast<size_t>(n) < costs.size()) {
    price = costs[static_cast<size_t>(n)];
  } else {
    // In double: at the highest spawn counts the triangular number is near 5e17.
    const double dn = n;
    price = base_Value + increment * dn + expo_ratio * (dn * (dn + 1.0) / 2.0);
  }
  if (price > max_cost_value) price = max_cost_value;
  return static_cast<float>(std::min(price, static_cast<double>(kFiniteMax)));
}

void GameplayController::CheckSpawnable() {
  spawnerButton->object().SetActive(true);
  spawnerButtonWithAdd->object().SetActive(false);

  spawnCost = StarterNitroDue() ? 0.0f : SpawnPrice(Read(world().store(), saved::spawnNumber));
  if (spawnCost == 0.0f) {
    spawnCostText->text = "Free";
    spawnerButton->interactable = true;
  } else {
    spawnCostText->text = PriceLabel(spawnCost);
  }

  if (AnyDockFree()) {
    if (spawnCost <= Read(world().store(), saved::money)) {
      spawnerButton->interactable = true;
    } else {
      spawnerButton->interactable = false;
      const AdService* ads = world().GetSystem<AdService>();
      if (ads && ads->IsRewardedVideoAvailable()) {
        spawnerButton->object().SetActive(false);
        spawnerButtonWithAdd->object().SetActive(true);
      }
      notenouhgccost->text = PriceLabel(spawnCost);
    }
  } else {
    spawnerButton->interactable = false;
    spawnCostText->text = "FULL";
  }

  incomebtn->CheckUpgradable();
}

// Charges the spawnCost that CheckSpawnable last put on the label. Payment, spend total and
// analytics must come before PlaceNewUpgrader, which replaces spawnCost with the next price.
void GameplayController::SpawnUpgrader() {
  eng::PrefStore& store = world().store();
  clm->SetMoney(-spawnCost);
  Write(store, saved::totalSpend, Read(store, saved::totalSpend) + spawnCost);
  // Reported after the charge, so the balance sent is the one left after buying. Analytics are
  // optional and a missing service is passed over.
  if (auto* analytics = world().GetSystem<PublisherAnalytics>()) {
    analytics->Transaction("money", Read(store, saved::fakeLevelNumber),
                           TruncateToInt64(-spawnCost), TruncateToInt64(Read(store, saved::money)),
                           "get_new_item");
  }
  PlaceNewUpgrader(false);
  Juice::Cue(world(), JuiceCue::buy);
}

// Nothing is placed here; the upgrader comes when the ad service calls the handler, which removes
// itself again in SpawnUpgraderReward.
void GameplayController::SpawnUpgraderWithAdd() {
  AdService& ads = eng::Deref(world().GetSystem<AdService>(), "AdService");
  ads.ShowRewardedVideo();
  ads.rewardedVideoShown.Add(*this, kRewardHandler, [this] { SpawnUpgraderReward(); });
  if (auto* analytics = world().GetSystem<PublisherAnalytics>()) {
    analytics->CustomEvent(event::kRewardedTapped, Read(world().store(), saved::fakeLevelNumber),
                           EventParameters().Add("source", "get_item"));
  }
}

void GameplayController::SpawnUpgraderReward() {
  // The handler goes even when placing fails, so one video never pays twice.
  struct Unsubscribe {
    GameplayController& self;
    ~Unsubscribe() {
      if (auto* ads = self.world().GetSystem<AdService>())
        ads->rewardedVideoShown.Remove(self, kRewardHandler);
    }
  } unsubscribe{*this};
  if (auto* analytics = world().GetSystem<PublisherAnalytics>()) {
    analytics->CustomEvent(event::kRewardedSuccessful,
                           Read(world().store(), saved::fakeLevelNumber),
                           EventParameters().Add("source", "get_item"));
  }
  PlaceNewUpgrader(true);
}

void GameplayController::TakeBack(eng::SceneObject& upgrader) {
  pool_.Give(world(), upgrader);
}

Upgrader& GameplayController::PlaceAt(DockScript& dock) {
  eng::SceneObject& copy =
      pool_.Take(world(), *upgraderTemplate, dock.object(), dock.transform().position(),
                 upgraderTemplate->transform().rotation());
  dock.isEmpty = false;
  copy.transform().SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
  Upgrader& u = eng::Deref(copy.GetComponent<Upgrader>(), "Upgrader on the upgrader template");
  u.targetDock = &dock.object();
  return u;
}

bool GameplayController::StarterNitroDue() const {
  // The first upgrader of the game keeps its own price; it is a nitro anyway. The board is
  // searched only while the car has no nitro, so a driving car's income searches nothing.
  if (Read(world().store(), saved::spawnNumber) < 1) return false;
  // Without a car there is nothing to equip, so no starter is due either.
  if (!clm || clm->nitroLevel >= 1) return false;
  for (const Upgrader* u : world().FindObjectsOfType<Upgrader>()) {
    if (u->upgraderType == UpgraderType::nitro) return false;
  }
  return true;
}

void GameplayController::PlaceNewUpgrader(bool rewarded) {
  eng::PrefStore& store = world().store();
  const bool starter = StarterNitroDue();
  if (tutorial1 && tutorial1->activeSelf()) {
    tutorial1->SetActive(false);
    tutorial2->SetActive(true);
  }

  std::vector<DockScript*>& empty = free_;
  empty.clear();
  for (const auto& d : docks) {
    if (IsFree(*d)) empty.push_back(d.get());
  }

  // The last free slot gets a twin of the lowest upgrader, so the board always has a merge.
  Upgrader* model = nullptr;
  if (empty.size() == 1) {
    world().FindObjectsOfType(found_);
    for (Upgrader* u : found_) {
      const bool tool =
          u->upgraderType == UpgraderType::digger || u->upgraderType == UpgraderType::chain;
      if (!model) {
        model = u;
      } else if (u->level <= model->level && !(rewarded && tool)) {
        model = u;
      }
    }
  }

  Upgrader* placed = nullptr;
  if (empty.empty()) {
    spawnerButton->interactable = false;
  } else if (model) {
    placed = &PlaceAt(*empty.front());
    placed->level = model->level;
    placed->upgraderType = model->upgraderType;
  } else if (Read(store, saved::spawnNumber) < 1 && firstDock && IsFree(*firstDock)) {
    // Known as a nitro from the start, so the buttons see it at once.
    placed = &PlaceAt(*firstDock);
    placed->upgraderType = UpgraderType::nitro;
  } else {
    const int pick = world().random().Range(0, static_cast<int>(empty.size()));
    placed = &PlaceAt(*empty[static_cast<size_t>(pick)]);
    if (onlySpawnDigger) placed->upgraderType = UpgraderType::digger;
    if (onlySpawnChain) placed->upgraderType = UpgraderType::chain;
  }
  // Without a nitro the car neither drives nor earns, so it gets one whatever else is due.
  if (placed && starter) {
    placed->upgraderType = UpgraderType::nitro;
    placed->level = 1;
  }

  if (placed) Advance(store, saved::spawnNumber);
  Write(store, saved::spawnCostMultiplier,
        Read(store, saved::spawnCostMultiplier) + newItemCostAcceleration);
  CheckSpawnable();
}

void GameplayController::SaveDocks() {
  // One transaction: a kill or a failure during the save leaves the previous board, never
  // half of each. A failure ends only the save, so a level success still goes on.
  if (erased_) return;
  world().Guard(*this, "SaveDocks", [this] {
    TakeBoard(current_);
    WriteBoard(true);
  });
}

void GameplayController::TakeBoard(eng::List<DockContent>& out) const {
  out.resize(docks.size());
  for (size_t i = 0; i < docks.size(); ++i) {
    out[i].level = 0;
    out[i].type.clear();
    out[i].restored = docks[i]->started();
  }
  ForEachOnBoard(world(), [&](const Upgrader& u) {
    const int i = IndexOfDock(u.targetDock.get());
    if (i < 0) return;
    out[static_cast<size_t>(i)].level = u.level;
    out[static_cast<size_t>(i)].type = SavedType(u);
  });
}

void GameplayController::WriteBoard(bool logTypes) {
  world().store().Transaction([this, logTypes] {
    for (size_t i = 0; i < docks.size(); ++i) {
      const DockContent& c = current_[i];
      // A dock that has not restored yet would write an empty board over the saved one.
      if (!c.restored) continue;
      docks[i]->SaveUpgrader(c.level, c.type);
      if (logTypes && c.level != 0) eng::Log::Write(c.type);
    }
  });
  saved_ = current_;
}

int GameplayController::IndexOfDock(const eng::SceneObject* dockObject) const {
  for (size_t i = 0; i < docks.size(); ++i) {
    if (&docks[i]->object() == dockObject) return static_cast<int>(i);
  }
  return -1;
}

bool GameplayController::IsFree(const DockScript& dock) const {
  if (!dock.isEmpty) return false;
  bool claimed = false;
  ForEachOnBoard(world(),
                 [&](const Upgrader& u) { claimed = claimed || u.targetDock == &dock.object(); });
  return !claimed;
}

bool GameplayController::AnyDockFree() const {
  for (const auto& d : docks) {
    if (d && IsFree(*d)) return true;
  }
  return false;
}

std::string GameplayController::BoardFault() const {
  for (const auto& d : docks) {
    int on = 0;
    ForEachOnBoard(world(), [&](const Upgrader& u) { on += u.targetDock == &d->object() ? 1 : 0; });
    if (on > 1) return d->object().name() + " holds " + std::to_string(on) + " upgraders";
    if (d->isEmpty != (on == 0)) {
      return d->object().name() + (on ? " is marked empty but holds an upgrader"
                                      : " is marked taken but holds no upgrader");
    }
  }
  std::string fault;
  ForEachOnBoard(world(), [&](const Upgrader& u) {
    if (fault.empty() && IndexOfDock(u.targetDock.get()) < 0)
      fault = u.object().name() + " belongs to no dock of the board";
  });
  return fault;
}

void GameplayController::Restart() {
  // The scene changes only at the end of the frame: an income payment due in this frame must
  // not write into the wiped store.
  if (clm) clm->CancelInvoke("GetMoneyTimer");
  erased_ = true;
  world().store().DeleteAll();
  if (gM) gM->LoadReachedLevel();
}

void GameplayController::ShowSettings() {
  eng::Deref(world().GetSystem<PublisherAnalytics>(), "PublisherAnalytics").ShowSettings();
}

// A skipped piece leaves no gap: "10,x,30" yields 10 and 30, so the upgrader for n = 1 costs 30.
// Existing entries in costs stay in front, and an empty text counts as one bad piece.
void GameplayController::ConvertStringToFloatList(const std::string& s) {
  size_t start = 0;
  int index = 0;
  while (true) {
    // With no comma left the piece runs to the end of the text, and the loop stops after handling
    // it.
    const size_t comma = s.find(',', start);
    const std::string_view piece =
        std::string_view(s).substr(start, comma == std::string::npos ? comma : comma - start);
    float price = 0.0f;
    if (ParsePrice(piece, price)) {
      costs.push_back(price);
    } else {
      // The index counts pieces from 0, including skipped ones, so it gives the place in the text
      // and not in costs.
      eng::Log::Write("Remote setting \"costs\": piece " + std::to_string(index) + " \"" +
                      std::string(piece) + "\" is not a number; skipped");
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
    ++index;
  }
}

}  // namespace game
