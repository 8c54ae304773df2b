#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/FrameObserver.h"
#include "engine/core/OutputFile.h"

namespace eng {

// --profile: one CSV row per world frame with the microseconds of each stage, the heap
// allocations and the store commits made inside it; p50, p99 and max of each at the end.
class FrameProfiler : public FrameObserver {
 public:
  FrameProfiler() = default;
  ~FrameProfiler() override;
  FrameProfiler(const FrameProfiler&) = delete;
  FrameProfiler& operator=(const FrameProfiler&) = delete;

  // Creates the file and writes the header; "" or a message.
  std::string Open(const std::string& path);
  // Where store commits are counted; without one the column stays 0.
  void SetCommitCounter(std::function<long()> count) { commits_ = std::move(count); }

  void FrameBegan() override;
  void StageEnded(FrameStage stage) override;
  void FrameEnded() override;
  // The runner's commit of the frame's saves, after the frame: the row's "store" column.
  void StoreCommitted() override;

  // Closes the file and writes the table of p50, p99 and max per column. "" or why the file
  // could not be written whole.
  std::string Finish(std::ostream& out);
  long frames() const { return static_cast<long>(totals_.size()); }

 private:
  using Clock = std::chrono::steady_clock;
  // The stages, the store's commit, the whole frame, allocations, commits.
  static constexpr size_t kStore = kFrameStageCount;
  static constexpr size_t kTotal = kFrameStageCount + 1;
  static constexpr size_t kColumns = kFrameStageCount + 4;

  // Files the frame's row; the store's commit, if the runner made one, is in it.
  void EndRow();

  long CommitCount() const { return commits_ ? commits_() : 0; }

  OutputFile file_;
  std::function<long()> commits_;
  Clock::time_point frameStart_;
  Clock::time_point stageStart_;
  Clock::time_point frameEnd_;
  bool rowOpen_ = false;
  float storeMicros_ = 0.0f;
  long allocationsAtStart_ = 0;
  long commitsAtStart_ = 0;
  std::array<float, kFrameStageCount> stageMicros_{};
  std::array<std::vector<float>, kColumns> columns_;
  std::vector<float>& totals_ = columns_[kTotal];
};

}  // namespace eng
