/*
 * Plays the game in a loop: take a fresh view of the screen, choose one action, and carry it out
 * as pointer input over one or more frames. Every frame goes through Step, which also updates the
 * report and decides whether the run is over, so bookkeeping goes on in the middle of a tap or a
 * drag. The reason for ending is kept in end_; once it is set, Step runs no more frames and the
 * loop in Drive finishes. World and frame callback are held only while Drive runs.
 */
#include "game/autoplay/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedState.h"
#include "game/flow/Truncate.h"
#include "game/services/AdService.h"

namespace game {
namespace {

// Button titles as the player reads them.
constexpr const char* kNext = "Next";
constexpr const char* kEndLevelVideo = "Watch: money x";
constexpr const char* kWatchVideo = "Watch video";
constexpr const char* kNoThanks = "No thanks";
constexpr const char* kOk = "OK";
constexpr const char* kPlay = "Play";
constexpr const char* kBuy = "Buy";
constexpr const char* kBuyWithVideo = "Free (video)";
// Differs from kIncomeBooster only in its ending. Titles are compared whole, so the upgrade and
// the booster are not mixed up.
constexpr const char* kIncome = "Income +";
constexpr const char* kAutoTapBooster = "Auto tap";
constexpr const char* kIncomeBooster = "Income";

// Frames a drag takes to slide from the upgrader to its target, and to rest there so the
// drop point's triggers are seen before the finger lifts.
constexpr int kDragSteps = 8;
constexpr int kDragHold = 3;
// After a drag that came to nothing, the player looks again before trying another.
constexpr double kDragRetrySeconds = 2.0;
// How often an idle player looks at the screen again.
constexpr double kIdleLookSeconds = 0.1;

// The car's real level of one part, which Fit reads before and after a drag to see whether it
// worked. Types without a part on the car give 0.
int CarPart(const CarLevelManager& clm, UpgraderType t) {
  switch (t) {
    case UpgraderType::nitro:
      return clm.nitroLevel;
    case UpgraderType::wheel:
      return clm.wheelLevel;
    case UpgraderType::engine:
      return clm.engineLevel;
    case UpgraderType::roller:
      return clm.rollerLevel;
    case UpgraderType::digger:
      return clm.diggerLevel;
    case UpgraderType::chain:
      return clm.chainLevel;
    default:
      return 0;
  }
}

// One number for all parts together, so a rise in any of them can count as progress.
int PartSum(const CarLevelManager& clm) {
  return clm.nitroLevel + clm.wheelLevel + clm.engineLevel + clm.rollerLevel + clm.diggerLevel +
         clm.chainLevel;
}

// CarPart reads 0 for these two types before and after a drag, so fitting one could never be seen
// to succeed and Fit would keep choosing it.
bool Fittable(UpgraderType t) {
  return t != UpgraderType::none && t != UpgraderType::gun;
}

}  // namespace

AutoplayPlayer::AutoplayPlayer(AutoplaySettings settings, uint32_t seed)
    : settings_(std::move(settings)) {
  // The parameter has been moved from by now, so the body reads settings_.
  report_.seed = seed;
  report_.tapsPerSecond = settings_.tapsPerSecond;
  report_.acceptAds = settings_.acceptAds;
  report_.income = settings_.income == AutoplaySettings::Income::greedy ? "greedy" : "balanced";
}

// Returns 0 for a normal end, 2 when the report cannot be opened at the start, kStalled after a
// stall, and 1 when only writing the report failed.
int AutoplayPlayer::Drive(eng::World& world, const std::function<void(long)>& advance, float dt) {
  world_ = &world;
  advance_ = &advance;
  dt_ = dt;
  // Tried before playing, so a bad path does not cost a whole run. Append mode leaves an existing
  // report's contents alone.
  if (!settings_.reportPath.empty() && !std::ofstream(settings_.reportPath, std::ios::app)) {
    std::cerr << "tapdrive: cannot write the report '" << settings_.reportPath << "'" << std::endl;
    return 2;
  }
  eng::Log::Write("autoplay: started");
  // Starting values from the save, so upgraders and income bought in earlier sessions are not
  // counted as this run's purchases.
  spawnNumber_ = Read(world.store(), saved::spawnNumber);
  income_ = Read(world.store(), saved::income);
  lastProgress_ = world.time().time;
  // Each path through Act must run at least one frame, since only Step sets end_; a path that ran
  // none would loop here forever.
  while (end_ == End::none) {
    Act(PlayerView::Look(world));
  }
  // A level cut off by the end of the run still gets its time and money, but stays marked
  // unfinished.
  if (LevelRecord* r = Current(); r && !r->finished) {
    r->seconds = world.time().time - r->startedAt;
    r->moneyEnd = TruncateToInt64(Read(world.store(), saved::money));
  }
  int code = 0;
  if (end_ == End::stalled) {
    std::cerr << "tapdrive: the automatic player stalled: " << report_.stalled->why << std::endl;
    eng::Log::Write("autoplay: stalled: " + report_.stalled->why);
    code = kStalled;
  }
  eng::Log::Write("autoplay: " + std::to_string(finished_) + " levels finished");
  if (!settings_.reportPath.empty()) {
    if (std::string error = report_.Write(settings_.reportPath); !error.empty()) {
      std::cerr << "tapdrive: " << error << std::endl;
      // A stall keeps its own exit code even if the report fails as well.
      if (code == 0) code = 1;
    }
  }
  world_ = nullptr;
  advance_ = nullptr;
  return code;
}

// The only place that advances the game. False means the run is over, and callers should then feed
// no more input.
bool AutoplayPlayer::Step() {
  if (end_ != End::none) return false;
  const uint64_t before = world_->time().frameCount;
  (*advance_)(1);
  // An unchanged frame count means the callback ran no frame, so waiting for more would never end.
  if (world_->time().frameCount == before || world_->quitRequested()) {
    end_ = End::stopped;
    return false;
  }
  Observe();
  return end_ == End::none;
}

bool AutoplayPlayer::Wait(long frames) {
  for (long i = 0; i < frames; ++i) {
    if (!Step()) return false;
  }
  return true;
}

// The record of the latest level, or null before the first. It stays available after the level is
// finished, so a video watched on the success panel still counts towards that level.
LevelRecord* AutoplayPlayer::Current() {
  return inRecord_ && !report_.levels.empty() ? &report_.levels.back() : nullptr;
}

void AutoplayPlayer::Observe() {
  eng::World& w = *world_;
  const double now = w.time().time;
  const CarLevelManager* clm = w.FindObjectOfType<CarLevelManager>();
  const int scene = w.sceneIndex();
  const int counter = Read(w.store(), saved::fakeLevelNumber);
  // A record opens on the first frame with a car, and again whenever a car is found under another
  // scene index.
  if (clm && (!inRecord_ || scene != recordScene_)) BeginRecord(*clm, counter, scene, now);
  // Fetched after BeginRecord, whose push_back may move the records and leave an earlier pointer
  // dangling.
  LevelRecord* r = Current();
  CountSpending(r);

  const bool playing = r && !r->finished && clm && scene == recordScene_;
  // The success panel, too: a level counter at its maximum no longer moves.
  const GameManager* gm = w.FindObjectOfType<GameManager>();
  const bool won = gm && gm->successMenu && gm->successMenu->activeSelf();
  // The record keeps the counter from the level's start, so a 7 that becomes 8 finishes it.
  if (playing && (counter > r->level || won)) {
    FinishRecord(*r, now);
  } else if (playing) {
    TrackProgress(*r, *clm, now);
  }
  // Checked last, after progress or a finished level had its chance to move lastProgress_ in this
  // same frame. It also runs outside a level, so a stuck menu ends the run too.
  if (end_ == End::none && now - lastProgress_ >= settings_.stallSeconds) {
    RecordStall(r, clm != nullptr, counter, scene, now);
  }
  if (end_ == End::none && settings_.maxSeconds > 0.0 && now >= settings_.maxSeconds) {
    end_ = End::timeUp;
  }
  Sample();
}

// Resets the marks that TrackProgress compares with; left over from the previous level, a far
// bestZ_ would hide the car's first movement in this one.
void AutoplayPlayer::BeginRecord(const CarLevelManager& clm, int counter, int scene, double now) {
  LevelRecord r;
  r.level = counter;
  r.scene = scene;
  r.startedAt = now;
  report_.levels.push_back(r);
  inRecord_ = true;
  recordScene_ = scene;
  lastProgress_ = now;
  bestZ_ = clm.transform().localPosition().z;
  partSum_ = PartSum(clm);
  obstaclesLeft_ = static_cast<int>(clm.obstacles.size());
}

void AutoplayPlayer::CountSpending(LevelRecord* r) {
  eng::World& w = *world_;
  auto* ads = w.GetSystem<AdService>();
  const bool showing = ads && ads->showing() == AdService::Showing::rewarded;
  // Counts the moment a rewarded ad appears, not each frame it stays up.
  if (showing && !adWasShowing_ && r) Tally(r->videos);
  adWasShowing_ = showing;
  const int spawns = Read(w.store(), saved::spawnNumber);
  const float income = Read(w.store(), saved::income);
  // Purchases are read from the saved counter: a change from 4 to 6 adds 2. Income has no counter,
  // so a rise adds one step whatever its size.
  if (r && spawns > spawnNumber_) Tally(r->buys, spawns - spawnNumber_);
  if (r && income > income_) Tally(r->incomeBuys);
  // Updated even without a record, so changes made outside a level are not charged to the next
  // one.
  spawnNumber_ = spawns;
  income_ = income;
}

void AutoplayPlayer::FinishRecord(LevelRecord& r, double now) {
  r.finished = true;
  r.seconds = now - r.startedAt;
  r.moneyEnd = TruncateToInt64(Read(world_->store(), saved::money));
  Tally(finished_);
  // Gives the success panel and the next level's loading a full stall period of their own.
  lastProgress_ = now;
  eng::Log::Write("autoplay: level " + std::to_string(r.level) + " finished in " +
                  std::to_string(r.seconds) + " s");
  if (settings_.levels > 0 && finished_ >= settings_.levels) end_ = End::levels;
}

void AutoplayPlayer::TrackProgress(LevelRecord& r, const CarLevelManager& clm, double now) {
  const float z = clm.transform().localPosition().z;
  const int parts = PartSum(clm);
  const int left = static_cast<int>(clm.obstacles.size());
  // Distance, a better part or a cleared obstacle each restart the stall clock. Money and taps do
  // not, so a player who only earns still counts as stalled.
  if (z > bestZ_ + 0.01f || parts > partSum_ || left < obstaclesLeft_) Progress();
  bestZ_ = std::max(bestZ_, z);
  partSum_ = parts;
  obstaclesLeft_ = left;
  r.longestStall = std::max(r.longestStall, now - lastProgress_);
}

// Describes the screen as it stands at this moment, so the message shows which buttons and
// upgraders were there. Without a record, the time is that of the whole run.
void AutoplayPlayer::RecordStall(const LevelRecord* r, bool inLevel, int counter, int scene,
                                 double now) {
  StallRecord s;
  s.level = r ? r->level : counter;
  s.scene = scene;
  s.seconds = r ? now - r->startedAt : now;
  char seconds[32];
  // Prints 60 as "60", where std::to_string would give "60.000000".
  std::snprintf(seconds, sizeof seconds, "%g", settings_.stallSeconds);
  s.why = std::string("no progress for ") + seconds +
          " s: " + (inLevel ? "" : "outside a level; ") + PlayerView::Look(*world_).Describe();
  report_.stalled = s;
  end_ = End::stalled;
}

void AutoplayPlayer::Progress() {
  lastProgress_ = world_->time().time;
}

void AutoplayPlayer::Sample() {
  const double now = world_->time().time;
  if (now - lastSample_ < 1.0) return;
  // Set before the checks below, so a second without a board is skipped rather than retried on
  // each frame.
  lastSample_ = now;
  const GameplayController* board = world_->FindObjectOfType<GameplayController>();
  if (!board || !Current()) return;
  int64_t price = TruncateToInt64(board->spawnCost);
  // A greyed button alone is not enough for -1: the label must read FULL too, otherwise the price
  // is kept.
  if (board->spawnerButton && !board->spawnerButton->interactable && board->spawnCostText &&
      board->spawnCostText->text == "FULL") {
    price = -1;
  }
  report_.economy.push_back({now, Current()->level,
                             TruncateToInt64(Read(world_->store(), saved::money)), price,
                             Read(world_->store(), saved::income)});
}

// One decision per view, in order of urgency: an ad is waited out, panels come before the board,
// and a tap that is due comes before drags and purchases.
void AutoplayPlayer::Act(const PlayerView& v) {
  if (v.adShowing) {
    Wait(1);
    return;
  }
  if (ActOnPanels(v)) return;
  if (v.levelScene) {
    const double now = world_->time().time;
    if (v.tapPoint && now - lastTap_ >= 1.0 / settings_.tapsPerSecond) {
      Tap(*v.tapPoint);
      return;
    }
    // Both return false only before running a frame, so the view and its pointers are still
    // current for the next one tried.
    if (ActOnBoard(v) || Spend(v)) return;
    // Nothing to do: look again at the next tap or a moment later, whichever comes first.
    const double untilTap = lastTap_ + 1.0 / settings_.tapsPerSecond - now;
    // With 4 taps a second and the last one 0.2 s ago, 0.05 s remain, which is 3 frames at 60 a
    // second. An overdue tap with no free spot gives a negative time, clamped to 0 and raised to
    // one frame below.
    const double pause = std::clamp(std::min(untilTap, kIdleLookSeconds), 0.0, kIdleLookSeconds);
    Wait(std::max(1L, std::lround(pause / dt_)));
    return;
  }
  Wait(1);
}

// The order is the policy: an accepted video goes before the button that would dismiss its offer.
// With ads refused, the watch buttons are passed over and the plain ones pressed.
bool AutoplayPlayer::ActOnPanels(const PlayerView& v) {
  if (settings_.acceptAds) {
    if (const auto* b = v.Button(kEndLevelVideo)) return Click(*b);
  }
  if (const auto* b = v.Button(kNext)) return Click(*b);
  const auto* watch = v.Button(kWatchVideo);
  if (settings_.acceptAds && watch) return Click(*watch);
  if (const auto* b = v.Button(kNoThanks)) return Click(*b);
  if (const auto* b = v.Button(kOk)) return Click(*b);
  if (const auto* b = v.Button(kPlay)) return Click(*b);
  return false;
}

bool AutoplayPlayer::ActOnBoard(const PlayerView& v) {
  // During the pause after a failed drag, false lets Spend have its turn, and taps go on.
  if (world_->time().time < dragPause_) return false;
  return Fit(v) || Merge(v);
}

// A greedy player takes income first. A balanced one reaches income only when no upgrader can be
// bought.
bool AutoplayPlayer::Spend(const PlayerView& v) {
  LevelRecord* r = Current();
  const auto* buy = v.Button(kBuy);
  const auto* income = v.Button(kIncome);
  const bool greedy = settings_.income == AutoplaySettings::Income::greedy;
  if (greedy && income) return Click(*income);
  if (buy) return Click(*buy);
  if (settings_.acceptAds) {
    if (const auto* b = v.Button(kBuyWithVideo)) return Click(*b);
  }
  if (!greedy && income && r) {
    // Balanced: about one income step for every two upgraders bought.
    int buys = 0, incomeBuys = 0;
    for (const LevelRecord& l : report_.levels) {
      Tally(buys, l.buys);
      Tally(incomeBuys, l.incomeBuys);
    }
    // Totals run over all levels so far: with 4 upgraders bought, one income step allows another
    // (2 < 4), but two do not (4 < 4).
    if (incomeBuys * 2 < buys) return Click(*income);
  }
  if (settings_.acceptAds) {
    if (const auto* b = v.Button(kAutoTapBooster)) return Click(*b);
    if (const auto* b = v.Button(kIncomeBooster)) return Click(*b);
  }
  return false;
}

// Press and release take a frame each. True means that the turn was used, even if the run ended
// meanwhile; Drive looks at end_ itself.
bool AutoplayPlayer::Tap(glm::vec2 at) {
  eng::Input& input = world_->RequireSystem<eng::Input>();
  lastTap_ = world_->time().time;
  if (LevelRecord* r = Current()) Tally(r->taps);
  input.FeedPointer(0, at, true);
  if (!Step()) return true;
  input.FeedPointer(0, at, false);
  Step();
  return true;
}

bool AutoplayPlayer::Click(const PlayerView::SeenButton& b) {
  eng::Input& input = world_->RequireSystem<eng::Input>();
  input.FeedPointer(0, b.centre, true);
  if (!Step()) return true;
  input.FeedPointer(0, b.centre, false);
  Step();
  return true;
}

bool AutoplayPlayer::Drag(glm::vec2 from, const eng::SceneObject& target) {
  eng::Input& input = world_->RequireSystem<eng::Input>();
  // Frames run during the drag and the target may be destroyed in one of them, so it is held by
  // Ptr and tested each time round.
  eng::Ptr<const eng::SceneObject> to(&target);
  glm::vec2 at = from;
  input.FeedPointer(0, at, true);
  if (!Step()) return false;
  for (int i = 1; i <= kDragSteps + kDragHold; ++i) {
    const eng::Camera* cam = eng::Camera::Main(*world_);
    if (!to || !cam) break;
    // Projected anew each frame, because the car or the camera may move while the finger is on its
    // way.
    const glm::vec3 p = cam->WorldToScreenPoint(to->transform().position());
    if (p.z <= 0.0f) break;
    // Step 4 of 8 is halfway; from step 8 on the fraction stays at 1, so the held finger keeps
    // following the target.
    const float f = std::min(1.0f, static_cast<float>(i) / static_cast<float>(kDragSteps));
    at = from + (glm::vec2(p) - from) * f;
    input.FeedPointer(0, at, true);
    if (!Step()) return false;
  }
  // Also reached when the target is lost or behind the camera: the finger lifts where it last was.
  input.FeedPointer(0, at, false);
  return Step();
}

// Drags the resting upgrader that improves the car most. A level 5 wheel on a car with level 2
// scores 3; a first nitro of level 1 scores 101. On a tie the earlier one wins.
bool AutoplayPlayer::Fit(const PlayerView& v) {
  const PlayerView::SeenUpgrader* best = nullptr;
  int bestScore = 0;
  for (const auto& u : v.board) {
    if (!u.resting || !Fittable(u.type)) continue;
    const int have = v.car[static_cast<size_t>(u.type)];
    if (u.level <= have) continue;
    // A car without nitro cannot move: that comes first.
    const int score = (u.level - have) + (u.type == UpgraderType::nitro && have == 0 ? 100 : 0);
    if (score > bestScore) {
      best = &u;
      bestScore = score;
    }
  }
  CarLevelManager* clm = world_->FindObjectOfType<CarLevelManager>();
  if (!best || !clm || !v.carOnScreen) return false;
  const UpgraderType type = best->type;
  const int before = CarPart(*clm, type);
  eng::Ptr<CarLevelManager> car(clm);
  Drag(best->screen, clm->object());
  // Judged by the car's own level, not by the drag's result, which only tells whether the run goes
  // on.
  if (car && CarPart(*car, type) > before) {
    if (LevelRecord* r = Current()) Tally(r->fits);
    Progress();
  } else {
    dragPause_ = world_->time().time + kDragRetrySeconds;
  }
  // True even after a failed drag: frames have passed and the view is out of date.
  return true;
}

// Joins the highest pair of equal type and level, skipping types already at their maximum. With
// pairs at 2 and 3, the 3s go first. Guns may merge, though Fit leaves them out.
bool AutoplayPlayer::Merge(const PlayerView& v) {
  const PlayerView::SeenUpgrader* a = nullptr;
  const PlayerView::SeenUpgrader* b = nullptr;
  for (size_t i = 0; i < v.board.size(); ++i) {
    const auto& x = v.board[i];
    if (!x.resting || x.type == UpgraderType::none || x.level >= MaxLevel(x.type)) continue;
    for (size_t j = i + 1; j < v.board.size(); ++j) {
      const auto& y = v.board[j];
      if (!y.resting || y.type != x.type || y.level != x.level) continue;
      if (!a || x.level > a->level) {
        a = &x;
        b = &y;
      }
    }
  }
  if (!a) return false;
  const int before = b->level;
  // The upgrader dropped upon is the one expected to rise in level, so it is the one watched.
  eng::Ptr<Upgrader> partner(b->upgrader);
  Drag(a->screen, b->upgrader->object());
  if (partner && partner->level > before) {
    if (LevelRecord* r = Current()) Tally(r->merges);
    Progress();
  } else {
    dragPause_ = world_->time().time + kDragRetrySeconds;
  }
  return true;
}

}  // namespace game
