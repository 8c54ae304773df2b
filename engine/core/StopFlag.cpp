/*
 * Keeps only a pointer to the watched flag, which must outlive the watch; null reads as not
 * raised.
 */
#include "engine/core/StopFlag.h"

namespace eng {
namespace {
std::atomic<const std::atomic<bool>*> gWatched{nullptr};
}

void WatchStopFlag(const std::atomic<bool>* flag) {
  gWatched = flag;
}

bool StopFlagRaised() {
  const std::atomic<bool>* flag = gWatched;
  return flag && flag->load();
}

}  // namespace eng
