// The committed bank, keypad, fund and pass templates and sprites are what their generators write.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell.h"

namespace {

TEST(BankArt, TheCommittedTemplatesAndSpritesMatchTheirGenerators) {
  for (const char* tool : {"/tools/bank_fund_pass_templates.py", "/tools/spritegen/bank_fund_pass_sprites.py"}) {
    SCOPED_TRACE(tool);
    const std::string script = std::string(GAME_SOURCE_DIR) + tool;
    EXPECT_EQ(test::run_shell("python3 " + test::shell_quote(script) + " --check"), 0)
        << "run python3 tools" << tool << " and commit the result";
  }
}

}  // namespace
