// The simulated ad service's configuration file: a bad one changes nothing, a good one keeps
// every delay a finite, non-negative number of seconds.
#include <cmath>

#include "game/services/AdConfig.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

bool Seconds(float s) {
  return std::isfinite(s) && s >= 0.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const nlohmann::json json = fuzz::Json(data, size);
  if (json.is_discarded()) return 0;
  game::AdConfig config;
  const game::AdConfig before = config;
  if (!config.Apply(json).empty()) {
    if (config.initDelay != before.initDelay || config.bannerError != before.bannerError) {
      fuzz::Fail("a rejected configuration changed the current one");
    }
    return 0;
  }
  for (float s :
       {config.initDelay, config.bannerDelay, config.rewarded.loadDelay, config.rewarded.duration,
        config.interstitial.loadDelay, config.interstitial.duration}) {
    if (!Seconds(s)) fuzz::Fail("an accepted configuration has a delay that is no time");
  }
  if (config.impressionRevenue && !std::isfinite(*config.impressionRevenue)) {
    fuzz::Fail("an accepted configuration has a revenue that is not finite");
  }
  return 0;
}
