/*
 * Loads and saves strings in localStorage through two small JavaScript functions that turn storage
 * exceptions into return values for the C++ side.
 */
#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"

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

EM_JS(int, tapdrive_storage_keep, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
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

bool KeepInBrowser(const std::string& key, const std::string& value) {
  if (tapdrive_storage_keep(key.c_str(), value.c_str())) return true;
  Log::Write("the browser's storage did not take '" + key + "' (full or turned off)");
  return false;
}

}  // namespace eng
