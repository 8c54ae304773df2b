#pragma once

#include <string>

namespace eng {

// One string under `key` in the browser's localStorage, which outlives a reload of the page.
// Reading gives "" when there is none or storage is off; keeping is one setItem, so the old
// string stays whole until the new one replaces it. False when the browser refused it (full,
// or storage off), logged.
std::string LoadFromBrowser(const std::string& key);
bool KeepInBrowser(const std::string& key, const std::string& value);

}  // namespace eng
