#include "game/services/TelemetryFile.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {
namespace {

// Where the file's whole lines end: a last line without its newline, or one that is not JSON
// (a write cut short, then the next run's line after it), does not count.
size_t WholeLinesEnd(std::string_view content) {
  const size_t end = content.rfind('\n');
  if (end == std::string_view::npos) return 0;
  const size_t before = end == 0 ? std::string_view::npos : content.rfind('\n', end - 1);
  const size_t from = before == std::string_view::npos ? 0 : before + 1;
  return nlohmann::json::accept(content.substr(from, end - from)) ? end + 1 : from;
}

// Cuts a torn tail off `path`; the message when it had one.
std::string CutTornTail(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = WholeLinesEnd(content);
  if (end == content.size()) return "";
  if (truncate(path.c_str(), static_cast<off_t>(end)) != 0) {
    return "cannot cut the torn last line of '" + path + "'";
  }
  return "cut a torn last line (" + std::to_string(content.size() - end) + " bytes) off '" + path +
         "'";
}

}  // namespace

TelemetryFile::TelemetryFile(std::string path, size_t limit) : yieldsSeen_(eng::Log::DiskYields()) {
  if (const std::string cut = CutTornTail(path); !cut.empty()) eng::Log::Write("telemetry: " + cut);
  if (const std::string error = out_.Open(path, limit); !error.empty()) {
    eng::Log::Write("telemetry: " + error + "; telemetry is not kept");
    reportedFailure_ = true;
  }
}

void TelemetryFile::Write(const TelemetryRecord& record) {
  if (!out_.isOpen()) return;
  if (eng::Log::DiskYielded()) {
    ++leftOut_;
    return;
  }
  // Cheap next to the write below; a yield that came and went between records counts too.
  if (const uint64_t yields = eng::Log::DiskYields(); yields != yieldsSeen_) {
    yieldsSeen_ = yields;
    Resumed(record);
  }
  line_.clear();
  AppendTelemetryLine(record, line_);
  WriteLine();
}

void TelemetryFile::WriteLine() {
  const std::string error = out_.WriteLine(line_);
  if (error.empty()) return;
  if (!reportedFailure_) {
    eng::Log::Write("telemetry: " + error);
    reportedFailure_ = !out_.good();
  }
  if (!out_.good() && out_.isOpen()) {
    // The file ends where the line began, and a fresh stream forgets the failed write.
    const std::string path = out_.path();
    const size_t limit = out_.limit();
    const off_t whole = static_cast<off_t>(out_.size());
    out_.Close();
    if (truncate(path.c_str(), whole) != 0 && !reportedFailure_) {
      eng::Log::Write("telemetry: cannot cut a part-written line off '" + path + "'");
    }
    out_.Open(path, limit);
  }
}

// Stamped as the record that follows it; rare, so its allocations do not matter.
void TelemetryFile::Resumed(const TelemetryRecord& next) {
  TelemetryRecord resumed = TelemetryRecord::Of("telemetry", "resumed");
  resumed.fields.Set("left_out", leftOut_);
  resumed.frame = next.frame;
  resumed.time = next.time;
  leftOut_ = 0;
  line_.clear();
  AppendTelemetryLine(resumed, line_);
  WriteLine();
}

}  // namespace game
