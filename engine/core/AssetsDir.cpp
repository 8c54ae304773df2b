/*
 * Resolves the assets folder anew on each call; an environment variable or chosen folder that is
 * empty counts as unset.
 */
#include "engine/core/AssetsDir.h"

#include <cstdlib>

namespace eng {
namespace {

std::string& Chosen() {
  static std::string dir;
  return dir;
}

}  // namespace

std::string AssetsDir() {
  if (const char* env = std::getenv("TAPDRIVE_ASSETS_DIR"); env && *env) return env;
  return Chosen().empty() ? TAPDRIVE_ASSETS_DIR : Chosen();
}

void SetAssetsDir(std::string dir) {
  Chosen() = std::move(dir);
}

}  // namespace eng
