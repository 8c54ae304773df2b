// The remote-settings file as it arrives: any text, every key of the table read as its type and
// as the others.
#include <cmath>

#include "game/services/RemoteKeys.h"
#include "game/services/RemoteSettings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const nlohmann::json json = fuzz::Json(data, size);
  if (json.is_discarded()) return 0;
  game::RemoteSettings remote;
  if (remote.LoadJson(json, "fuzz") != json.is_object()) fuzz::Fail("LoadJson misjudged");
  for (const game::remote::Entry& e : game::remote::kAll) {
    const float f = remote.GetFloat(e.key, 7.0f);
    if (!std::isfinite(f)) fuzz::Fail("a float lookup gave a value that is not finite");
    remote.GetInt(e.key, 7);
    remote.GetBool(e.key, true);
    remote.GetString(e.key, std::nullopt);
  }
  // Keys the file brings, whatever their names.
  if (json.is_object()) {
    for (const auto& item : json.items()) {
      remote.GetFloat(item.key(), 0.0f);
      remote.GetInt(item.key(), 0);
    }
  }
  return 0;
}
