#include <gtest/gtest.h>

#include "engine/render/ShaderProgram.h"

namespace eng {
namespace {

// The browser compiles the desktop's shader sources with the WebGL2 header in place of theirs.
TEST(ShaderHeaderTest, TheDesktopVersionLineGivesWayToTheTargetsHeader) {
  struct Case {
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      {"#version 330 core\nvoid main() {}\n",
       "#version 300 es\nprecision highp float;\nprecision highp int;\nvoid main() {}\n"},
      // No version line: the header goes first all the same.
      {"void main() {}\n",
       "#version 300 es\nprecision highp float;\nprecision highp int;\nvoid main() {}\n"},
      // Only a first line is a version line.
      {"// #version 330 core\n",
       "#version 300 es\nprecision highp float;\nprecision highp int;\n"
       "// #version 330 core\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithShaderHeader(c.source, kWebGl2ShaderHeader), c.expected) << c.source;
  }
  EXPECT_EQ(WithShaderHeader("#version 330 core\nx\n", kDesktopShaderHeader),
            "#version 330 core\nx\n");
}

}  // namespace
}  // namespace eng
