/*
 * Times the stages of each world frame and files one row per frame, in memory for the closing
 * table and in the CSV while it is open. FrameBegan starts the clocks, each StageEnded closes one
 * stage and starts the next, and FrameEnded leaves the row open so that StoreCommitted can add the
 * commit made after the frame. EndRow then files the row, and Finish files a last open one before
 * it sorts the columns.
 */
#include "engine/runner/FrameProfiler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/HeapCount.h"

namespace eng {
namespace {

float Micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<float, std::micro>(d).count();
}

// The value at fraction q of the sorted samples (nearest rank).
float Quantile(std::vector<float>& sorted, double q) {
  if (sorted.empty()) return 0.0f;
  // The added 0.5 rounds to the nearest index: with 5 samples, q 0.5 gives 2.5, cut to index 2,
  // and q 0.99 gives 4.46, cut to index 4, the largest.
  const size_t rank = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(rank, sorted.size() - 1)];
}

}  // namespace

FrameProfiler::~FrameProfiler() = default;

std::string FrameProfiler::Open(const std::string& path) {
  if (std::string error = file_.Open(path, "the profile"); !error.empty()) return error;
  file_.Print("frame");
  for (const char* name : kFrameStageNames)
    file_.Print(",%s_us", name);
  file_.Print(",store_us,total_us,allocations,commits\n");
  for (auto& column : columns_)
    column.reserve(1 << 16);
  return "";
}

void FrameProfiler::FrameBegan() {
  // A row still open here had no commit reported, so it is filed with a store time of 0. This must
  // come before the resets and new start counts, which would overwrite its figures.
  if (rowOpen_) EndRow();
  stageMicros_.fill(0.0f);
  storeMicros_ = 0.0f;
  allocationsAtStart_ = HeapAllocations();
  commitsAtStart_ = CommitCount();
  frameStart_ = stageStart_ = Clock::now();
}

void FrameProfiler::StageEnded(FrameStage stage) {
  const Clock::time_point now = Clock::now();
  stageMicros_[static_cast<size_t>(stage)] = Micros(now - stageStart_);
  stageStart_ = now;
}

void FrameProfiler::FrameEnded() {
  frameEnd_ = Clock::now();
  // The last stage is the time left between the previous StageEnded and the end of the frame.
  stageMicros_[kFrameStageCount - 1] = Micros(frameEnd_ - stageStart_);
  rowOpen_ = true;
}

void FrameProfiler::StoreCommitted() {
  if (!rowOpen_) return;
  storeMicros_ = Micros(Clock::now() - frameEnd_);
  EndRow();
}

void FrameProfiler::EndRow() {
  rowOpen_ = false;
  // Read before anything here may allocate, so the profile never counts itself.
  const long allocations = HeapAllocations() - allocationsAtStart_;
  const long commits = CommitCount() - commitsAtStart_;
  const float total = Micros(frameEnd_ - frameStart_) + storeMicros_;
  for (size_t i = 0; i < kFrameStageCount; ++i)
    columns_[i].push_back(stageMicros_[i]);
  columns_[kStore].push_back(storeMicros_);
  // totals_ is the column kTotal under another name and frames() is its size, so the row printed
  // below is already counted and numbering starts at 1.
  totals_.push_back(total);
  columns_[kTotal + 1].push_back(static_cast<float>(allocations));
  columns_[kTotal + 2].push_back(static_cast<float>(commits));
  if (!file_.isOpen()) return;
  file_.Print("%ld", frames());
  for (float us : stageMicros_)
    file_.Print(",%.2f", static_cast<double>(us));
  file_.Print(",%.2f,%.2f,%ld,%ld\n", static_cast<double>(storeMicros_), static_cast<double>(total),
              allocations, commits);
}

std::string FrameProfiler::Finish(std::ostream& out) {
  if (rowOpen_) EndRow();
  std::string error = file_.Close();
  out << "profile: " << frames() << " frames\n";
  // With no frames the columns are empty and sorted.back() below would have nothing to read.
  if (frames() == 0) return error;
  char line[96];
  std::snprintf(line, sizeof line, "%-12s %10s %10s %10s\n", "stage", "p50", "p99", "max");
  out << line;
  for (size_t i = 0; i < kColumns; ++i) {
    std::vector<float> sorted = columns_[i];
    std::sort(sorted.begin(), sorted.end());
    const char* name = i < kFrameStageCount ? kFrameStageNames[i]
                       : i == kStore        ? "store"
                       : i == kTotal        ? "total"
                       : i == kTotal + 1    ? "allocations"
                                            : "commits";
    const bool counts = i > kTotal;
    std::snprintf(line, sizeof line,
                  counts ? "%-12s %10.0f %10.0f %10.0f\n" : "%-12s %8.1fus %8.1fus %8.1fus\n", name,
                  static_cast<double>(Quantile(sorted, 0.5)),
                  static_cast<double>(Quantile(sorted, 0.99)), static_cast<double>(sorted.back()));
    out << line;
  }
  return error;
}

}  // namespace eng
