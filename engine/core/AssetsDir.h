#pragma once

#include <string>

namespace eng {

// The game's assets folder: $TAPDRIVE_ASSETS_DIR when set, else the one the application
// chose at start-up (an installed copy beside the executable), else the source tree's.
std::string AssetsDir();
// Set once at start-up, before anything reads an asset.
void SetAssetsDir(std::string dir);

}  // namespace eng
