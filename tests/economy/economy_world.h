// The quests and the shop headless in this process, over the lobby's world (the first scene, the
// shipped tables, a held server clock, the save loaded through its real flow, the embedded wallet
// behind the scriptable double). Rows of the quest and shop tables can be edited before the
// windows are built; a second world over the same folder is the next start of the game.
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/json_quest.h"
#include "data/json_shop.h"
#include "data/nanoo_data.h"
#include "data/userData_que_resource.h"
#include "economy/Quest.h"
#include "economy/Shop.h"
#include "kit/kit_calls.h"
#include "platform/io/files.h"
#include "platform/ui/label.h"
#include "tests/lobby/lobby_world.h"

namespace economy_test {

using Row = std::map<std::string, std::string>;

// The shipped rows of one table of the strs file with some rows' cells replaced.
inline nlohmann::json edited_rows(const std::string& table, const std::map<std::string, Row>& edits) {
  auto text = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_strs.json");
  EXPECT_TRUE(text.has_value());
  nlohmann::json rows = nlohmann::json::parse(text ? *text : "{}")[table];
  for (auto& row : rows) {
    auto it = edits.find(row["id"].get<std::string>());
    if (it == edits.end()) continue;
    for (const auto& [column, value] : it->second) row[column] = value;
  }
  return rows;
}

struct Edits {
  std::map<std::string, Row> quest = {}, shop = {};
};

class EconomyWorld : public lobby_test::LobbyWorld {
 public:
  explicit EconomyWorld(const std::string& dir = {}, const Edits& edits = {}) : LobbyWorld(dir) {
    if (!edits.quest.empty()) {
      game::json_quest::Reset();
      game::json_quest::Load(edited_rows("quest", edits.quest));
    }
    if (!edits.shop.empty()) {
      game::json_shop::Reset();
      game::json_shop::Load(edited_rows("shop", edits.shop));
    }
    game::Shop::Pre();
    game::Quest::Pre();
  }

  static std::string entry(const std::string& id) { return game::Quest::entry(id); }
  static eng::GameObject* quest_row(const std::string& id) { return ui("window/quest/layout/scrollView/viewport/content/" + id); }
  static eng::GameObject* shop_row(const std::string& id) { return ui("window/shop/layout/scrollView/viewport/content/" + id); }
  static std::string save_file() { return eng::fs::read(game::nanoo_data::path_saveFile()).value_or(""); }
  // The balance as the game reads it now, without waiting for the wallet.
  static int balance_now(const char* key) { return game::userData_que_resource::balance_now(key).value; }
  // The modal's message and whether it is up.
  static std::string dialog_text() { return text("dialog/layout/t_desc"); }
  static bool dialog_open() { return game::states::isOpened("dialog"); }
};

// Records every quest step the game takes while it lives, and passes each one on.
class QuestSteps {
 public:
  QuestSteps() : saved_(game::kit_calls::get()) {
    game::kit_calls c = saved_;
    auto forward = saved_.Quest_Progress;
    c.Quest_Progress = [this, forward](int id) {
      ids.push_back(id);
      if (on_step) on_step(id);
      forward(id);
    };
    game::kit_calls::install(std::move(c));
  }
  ~QuestSteps() { game::kit_calls::install(saved_); }
  QuestSteps(const QuestSteps&) = delete;
  QuestSteps& operator=(const QuestSteps&) = delete;

  std::vector<int> ids;
  std::function<void(int)> on_step;

 private:
  game::kit_calls saved_;
};

}  // namespace economy_test
