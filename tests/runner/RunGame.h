#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct GameRun {
  int code;
  std::string output;
};

// Runs the real executable with these arguments, as a player or CI would; stderr is kept too.
// With `stdoutTo` standard output goes to that file instead, and only stderr is kept.
inline GameRun RunGame(const std::string& args, const std::string& stdoutTo = "") {
  const std::string cmd = std::string(TAPDRIVE_BINARY) + " " + args + " 2>&1" +
                          (stdoutTo.empty() ? "" : " >" + stdoutTo);
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (pipe && fgets(buf.data(), buf.size(), pipe))
    out += buf.data();
  const int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testing_support
