// The loaders' messages are the game's debug lines: they carry its colour tags.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/json.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

TEST(LoaderLog, a_duplicated_id_is_reported_through_the_debug_log_with_its_colour) {
  game::json::Reset();
  std::optional<std::string> strs = eng::fs::read(std::string(GAME_SOURCE_DIR) + "/assets/tables/8390_strs.json");
  ASSERT_TRUE(strs);
  ASSERT_TRUE(game::json::ParseFile("strs", *strs));
  eng::Log::clear_history();
  game::json::ParseFile("strs", *strs);  // every id again
  EXPECT_TRUE(eng::Log::seen("<color=orange><size=15>error : duplicated config id : default_coin</size></color>"));
  game::json::Reset();
}
