// The committed content is what its generator writes: nobody edited a generated file by hand, and
// the generator's own map check (every spawn reaches a home on the walkable grid) passes.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell.h"

namespace {

TEST(ContentGenerator, TheCommittedSpritesAndTemplatesMatchTheGenerator) {
  const std::string script = std::string(GAME_SOURCE_DIR) + "/tools/contentgen/contentgen.py";
  EXPECT_EQ(test::run_shell("python3 " + test::shell_quote(script) + " --check"), 0)
      << "run python3 tools/contentgen/contentgen.py and commit the result";
}

}  // namespace

namespace {

TEST(EconomyGenerators, TheCommittedTemplatesAndSpritesMatchTheirGenerators) {
  for (const char* tool : {"/tools/economy_templates.py", "/tools/spritegen/economy_sprites.py", "/tools/spritegen/gift_sprites.py"}) {
    const std::string script = std::string(GAME_SOURCE_DIR) + tool;
    EXPECT_EQ(test::run_shell("python3 " + test::shell_quote(script) + " --check"), 0)
        << "run python3 " << tool + 1 << " and commit the result";
  }
}

}  // namespace

namespace {

TEST(TutorialTemplate, TheCommittedTutorialLayerMatchesItsGenerator) {
  const std::string script = std::string(GAME_SOURCE_DIR) + "/tools/tutorial_template.py";
  EXPECT_EQ(test::run_shell("python3 " + test::shell_quote(script) + " --check"), 0)
      << "run python3 tools/tutorial_template.py and commit the result";
}

}  // namespace
