// Recordings as --replay reads them: a rejected one names itself and leaves the held one as it
// was; an accepted one holds only what the replay can feed the game.
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Recording.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using Kind = eng::RecordedEvent::Kind;

// NaN fails both comparisons, so it is refused along with sizes outside 1 to 16384.
bool Pixels(float v) {
  return v >= 1.0f && v <= 16384.0f;
}

// An entry without "type" or "value" makes at() throw; nothing catches it here, so the fuzzer
// reports that as a crash too.
void CheckStore(const nlohmann::json& store) {
  for (const auto& [key, entry] : store.items()) {
    const std::string type = entry.at("type").get<std::string>();
    const nlohmann::json& value = entry.at("value");
    // The kind is tested before the value is fetched, and the fetch is wider than the target:
    // 2147483648 is seen as too big for an int instead of being narrowed first, and 1e39 as too
    // big for a float.
    const bool fits = (type == "int" && value.is_number_integer() &&
                       value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                       value.get<int64_t>() <= std::numeric_limits<int>::max()) ||
                      (type == "float" && value.is_number() &&
                       std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) ||
                      (type == "string" && value.is_string());
    if (!fits) fuzz::Fail("an accepted store entry holds what its type cannot");
  }
}

void CheckAccepted(const eng::Recording& r) {
  // Negating the whole range makes NaN fail as well; the opposite comparisons would let it
  // through.
  if (!(r.dt > 0.0f && r.dt <= 1.0f)) fuzz::Fail("an accepted frame time is no time");
  if (!Pixels(r.screen.x) || !Pixels(r.screen.y)) fuzz::Fail("an accepted screen has no size");
  if (r.scene && (*r.scene < 0 || *r.scene > 9999)) fuzz::Fail("an accepted scene is no index");
  // Runs of 100 and 20 frames add up to 120, which must match frameCount(). A run may have a frame
  // time of zero, unlike the recording's own dt.
  long frames = 0;
  for (const auto& [dt, n] : r.frameTimes) {
    if (!(dt >= 0.0f && dt <= 1.0f) || n < 1) fuzz::Fail("an accepted frame-time run is empty");
    frames += n;
  }
  if (frames != r.frameCount() || frames > 1000000000L) fuzz::Fail("too many frames accepted");
  long last = 0;
  for (const eng::RecordedEvent& e : r.events) {
    // Several events may share a frame, and one may sit at the very end: with 120 frames, 120
    // passes and 121 fails.
    if (e.frame < last || e.frame > frames) fuzz::Fail("an accepted event is out of frame order");
    last = e.frame;
    if (e.kind == Kind::Pointer && (e.finger < 0 || e.finger >= eng::Input::kMaxFingers ||
                                    !std::isfinite(e.position.x) || !std::isfinite(e.position.y))) {
      fuzz::Fail("an accepted pointer has no finger or no position");
    }
    // For a screen event, position carries the width and height.
    if (e.kind == Kind::Screen && (!Pixels(e.position.x) || !Pixels(e.position.y))) {
      fuzz::Fail("an accepted screen event has no size");
    }
    if (e.kind == Kind::Time && !eng::ValidTimeScale(e.timeScale)) {
      fuzz::Fail("an accepted time scale is out of range");
    }
    if (e.kind == Kind::Key && e.key == eng::Key::Count) fuzz::Fail("an accepted key is none");
  }
  CheckStore(r.store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  eng::Recording r;
  // A recognisable seed, so that a refused parse which touched the held recording shows up below.
  r.seed = 12345;
  const std::string error = eng::Recording::Parse(fuzz::Text(data, size), "fuzz.json", r);
  if (!error.empty()) {
    if (error.find("'fuzz.json'") == std::string::npos) fuzz::Fail("a refusal names no file");
    if (r.seed != 12345 || !r.events.empty())
      fuzz::Fail("a refused recording changed the held one");
    return 0;
  }
  CheckAccepted(r);
  return 0;
}
