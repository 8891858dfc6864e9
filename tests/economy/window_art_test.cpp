// The art of the quest and shop windows: every sprite their rows and templates name exists and
// parses, and the committed sprites are what their generator writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "platform/render/sprite_source.h"
#include "platform/res/resources.h"
#include "tests/economy/economy_world.h"
#include "tests/support/shell.h"

namespace {

// Gathers sprite names from two sources, the window templates and the names the rows build from
// table ids, and looks each one up among the resources. This function walks a template tree depth
// first, skipping absent, non-text and empty sprite fields, and the set keeps a name used twice
// from being checked twice. The second test leaves the comparison with the generator to the script
// itself and reads only its exit code.
void collect_sprites(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.contains("components"))
    for (const auto& c : node["components"])
      if (c.contains("sprite") && c["sprite"].is_string() && !c["sprite"].get<std::string>().empty())
        out.insert(c["sprite"].get<std::string>());
  if (node.contains("children"))
    for (const auto& ch : node["children"]) collect_sprites(ch, out);
}

TEST(EconomyArt, EverySpriteTheQuestAndShopRowsAndTemplatesNameExists) {
  economy_test::EconomyWorld w;
  std::set<std::string> sprites;
  for (const char* t : {"prefab/ui/quest", "prefab/ui/quest_item", "prefab/ui/shop"}) {
    const nlohmann::json* j = eng::Resources::template_json(t);
    ASSERT_NE(j, nullptr) << t;
    collect_sprites(*j, sprites);
  }
  // What the rows set at run time.
  for (const auto& [id, row] : game::json_quest::data()) {
    // Quest 37 has no icon of its own and shares that of quest 6.
    sprites.insert("icon/quest/" + std::string(id == "37" ? "6" : id));
    sprites.insert("ui/icon_" + game::json_quest::reward_type(id));
  }
  for (const auto& [id, row] : game::json_shop::data()) {
    sprites.insert("icon/shop/" + id);
    // Rows of price type "ad" have no currency, so no price icon is expected for them.
    if (game::json_shop::priceType(id) != "ad") sprites.insert("ui/icon_" + game::json_shop::priceType(id));
  }
  std::string missing;
  for (const auto& s : sprites) {
    if (eng::Resources::resolve("sprite/" + s, {".svg", ".png"}).empty()) {
      // Missing names are collected instead of failing at once, so one run reports them all; the
      // parse check is skipped for them.
      missing += " " + s;
      continue;
    }
    const eng::SpriteSource* src = eng::find_sprite_source(s);
    EXPECT_TRUE(src && src->w > 0 && src->h > 0) << s;
  }
  EXPECT_EQ(missing, "");
}

TEST(EconomyArt, TheCommittedSpritesMatchTheirGenerator) {
  const std::string sprites = std::string(GAME_SOURCE_DIR) + "/tools/spritegen/economy_sprites.py";
  // The path is quoted because the source directory may contain spaces.
  EXPECT_EQ(test::run_shell("python3 " + test::shell_quote(sprites) + " --check"), 0)
      << "run python3 tools/spritegen/economy_sprites.py and commit the result";
}

}  // namespace
