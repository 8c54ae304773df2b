// Level files: a rejected one names its problem; an accepted one keeps everything on the track.
#include "game/scenes/LevelData.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// The range checks are written as a negated "in range" because comparisons with NaN are false: a
// NaN position fails here, while a plain z > finish would let it through.
void CheckPlaced(const game::LevelData& d) {
  if (!(d.finish <= d.trackLength)) fuzz::Fail("the finish lies beyond the track");
  for (const auto& o : d.obstacles) {
    if (!(o.z >= game::kMinPlacementZ && o.z <= d.finish)) fuzz::Fail("an obstacle is off the run");
  }
  for (const auto& q : d.questionMarks) {
    if (!(q.z >= game::kMinPlacementZ && q.z <= d.finish))
      fuzz::Fail("a question mark is off the run");
  }
  for (const auto& zone : d.skyZones) {
    if (zone.color1.size() != 3 || zone.color2.size() != 3)
      fuzz::Fail("a sky colour is not r, g, b");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nlohmann::json json = fuzz::Json(data, size);
  if (json.is_discarded()) return 0;
  std::string error;
  const auto level = game::ParseLevel(json, "fuzz.json", error);
  // Exactly one of level and error must be present. Both together compare true with true, neither
  // compares false with false, and either way the input fails.
  if (level.has_value() == !error.empty()) fuzz::Fail("a level came with an error, or neither");
  if (level) CheckPlaced(*level);
  return 0;
}
