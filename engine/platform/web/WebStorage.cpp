#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// clang-format off
// A malloc'd copy of the stored string, or null.
EM_JS(char*, tapdrive_storage_load, (const char* key), {
  let value = null;
  try {
    value = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    // Merely touching localStorage can throw when the browser blocks it; the null returned here
    // then reads as an empty string.
    return 0;
  }
  if (value === null) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const out = _malloc(size);
  if (out) stringToUTF8(value, out, size);
  return out;
});

// 0 kept, 1 full, 2 blocked: browsers name a full storage in several ways, and anything else
// thrown (a SecurityError reaching localStorage at all) means storage is off for the page.
EM_JS(int, tapdrive_storage_keep, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    const full = e && (e.name === 'QuotaExceededError' ||
                       e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22 || e.code === 1014);
    return full ? 1 : 2;
  }
});
// clang-format on

namespace eng {

std::string LoadFromBrowser(const std::string& key) {
  char* value = tapdrive_storage_load(key.c_str());
  if (!value) return "";
  std::string out(value);
  // The copy came from _malloc on the same heap, so it is freed here once `out` has its own.
  std::free(value);
  return out;
}

PrefStore::Health KeepInBrowser(const std::string& key, const std::string& value) {
  switch (tapdrive_storage_keep(key.c_str(), value.c_str())) {
    case 0:
      return PrefStore::Health::ok;
    case 1:
      return PrefStore::Health::full;
    default:
      return PrefStore::Health::blocked;
  }
}

}  // namespace eng
