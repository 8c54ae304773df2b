#include "app/InstalledAssets.h"

#include <filesystem>

namespace game {

std::string InstalledAssetsDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const fs::path dir = exe.parent_path().parent_path() / "share" / "tapdrive";
  // The first level marks a whole copy; a stray folder of that name is not one.
  if (!fs::is_regular_file(dir / "levels" / "level01.json", ec)) return "";
  return fs::weakly_canonical(dir, ec).string();
}

}  // namespace game
