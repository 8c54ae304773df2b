#pragma once

#include <atomic>

namespace eng {

// A flag that a signal handler raises (the runners' own): a scene load in progress stops
// between its objects, as the frame loops stop between frames. None is watched by default.
void WatchStopFlag(const std::atomic<bool>* flag);
bool StopFlagRaised();

}  // namespace eng
