/*
 * Formats the kept records on demand, one line each, in the order they were written.
 */
#include "game/services/TelemetryRecorder.h"

namespace game {

std::vector<std::string> TelemetryRecorder::Lines() const {
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const auto& r : records_)
    out.push_back(FormatTelemetryLine(r));
  return out;
}

}  // namespace game
