// The ranking window's committed templates and sprites are what their generators write.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell.h"

namespace {

TEST(OnlineArt, TheRankingWindowsTemplatesAndSpritesMatchTheirGenerators) {
  for (const char* tool : {"tools/online_templates.py", "tools/spritegen/online_sprites.py"}) {
    const std::string script = std::string(GAME_SOURCE_DIR) + "/" + tool;
    EXPECT_EQ(test::run_shell("python3 " + test::shell_quote(script) + " --check"), 0)
        << "run python3 " << tool << " and commit the result";
  }
}

}  // namespace
