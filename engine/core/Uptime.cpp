/*
 * Subtracts a steady clock value taken at static initialization, so changes to the system time
 * have no effect.
 */
#include "engine/core/Uptime.h"

#include <chrono>

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point gStart = Clock::now();

}  // namespace

double MillisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - gStart).count();
}

}  // namespace eng
