#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The input as the readers get it from a file; a discarded value for text that is not JSON.
inline nlohmann::json Json(const uint8_t* data, size_t size) {
  return nlohmann::json::parse(data, data + size, nullptr, false);
}

// Every rejected input logs a line; printed, they would drown libFuzzer's own report.
inline void QuietLog() {
  eng::Log::SetEcho(false);
}

// A broken promise of the code under test: libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
  fprintf(stderr, "fuzz: %s\n", what);
  abort();
}

}  // namespace fuzz
