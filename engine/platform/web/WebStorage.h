#pragma once

#include <string>

#include "engine/store/PrefStore.h"

namespace eng {

// One string under `key` in the browser's localStorage, which outlives a reload of the page.
// Reading gives "" when there is none or storage is off; keeping is one setItem, so the old
// string stays whole until the new one replaces it. Its answer tells a full storage from one
// the browser blocks (a page whose site data is off); the store logs it.
std::string LoadFromBrowser(const std::string& key);
PrefStore::Health KeepInBrowser(const std::string& key, const std::string& value);

}  // namespace eng
