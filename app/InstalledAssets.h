#pragma once

#include <string>

namespace game {

// The assets of an installed game, found from the executable's own location:
// ../share/tapdrive beside it (/usr/games/tapdrive -> /usr/share/tapdrive). "" when there is
// none there, as in a build tree, whose executable uses the source tree's assets.
std::string InstalledAssetsDir();

}  // namespace game
