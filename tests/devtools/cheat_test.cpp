// The developer console in a headless battle over the shipped tables: typed by keys, refused where
// it must be, and its commands acting on the save model and the running battle.
#include <gtest/gtest.h>

#include "battle/StageManager.h"
#include "battle/Unit.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "data/json_tech.h"
#include "data/userData.h"
#include "devtools/cheat.h"
#include "kit/config_sys.h"
#include "kit/states.h"
#include "kit/time.h"
#include "lobby/Dialog_finishResearch.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/label.h"
#include "tests/battle/battle_support.h"
#include "tests/support/log_capture.h"

namespace {

using game::cheat;
using game::states;
using game::userData;

test::BattleWorldOptions shipped() { return {.content_root = "", .tables = ""}; }

class Console : public testing::Test {
 protected:
  void SetUp() override {
    game::config_sys::isCheat = true;
    game::v::trSystem()->add_component<cheat>();
    cheat::Init();
  }
  void TearDown() override { game::config_sys::isCheat = false; }

  // One key down, one frame, then the frame's input is over (as the frame loop ends it).
  void key(const std::string& name) {
    eng::Input::push_key(name);
    w.frame();
    eng::Input::end_frame();
  }
  // Types `text` key by key (space and the signs by their names), then Enter.
  void type(const std::string& text, bool enter = true) {
    for (char ch : text) {
      switch (ch) {
        case ' ': key("space"); break;
        case ',': key("comma"); break;
        case '-': key("minus"); break;
        case '.': key("period"); break;
        case '+':
        case '=': key("equals"); break;
        default: key(std::string(1, ch));
      }
    }
    if (enter) key("return");
  }
  void open() {
    if (!cheat::isInput) key("backquote");
    ASSERT_TRUE(cheat::isInput);
  }
  void run(const std::string& line) {
    open();
    type(line);
  }
  static size_t allies() { return game::Units::pool_ally.size(); }

  test::BattleWorld w{shipped()};
  test::LogCapture log;
};

TEST_F(Console, TheBackquoteOpensAndClosesItOnlyWhereItIsAllowed) {
  struct Case {
    bool flag;
    std::vector<std::string> windows;
    bool opens;
  } cases[] = {
      {false, {}, false}, {true, {}, true}, {true, {"lobby"}, true}, {true, {"lobby", "shop"}, false}, {true, {"setting"}, false}};
  for (const auto& c : cases) {
    game::config_sys::isCheat = c.flag;
    states::openedWindows = c.windows;
    key("backquote");
    EXPECT_EQ(cheat::isInput, c.opens) << "flag " << c.flag << " windows " << c.windows.size();
    EXPECT_EQ(cheat::tr->active_self(), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(states::openedWindows.back(), "cheat");
    key("backquote");
    EXPECT_FALSE(cheat::isInput) << "the same key closes it";
    EXPECT_FALSE(states::isOpened("cheat"));
  }
}

TEST_F(Console, KeysBuildTheLineAndBackspaceCanEatThePrompt) {
  open();
  type("ab1,-.=", false);
  key("a");
  EXPECT_EQ(cheat::t_inputStr->text(), "> ab1,-.+a");
  key("tab");
  EXPECT_EQ(cheat::t_inputStr->text(), "> ab1,-.+a") << "a key with no piece is ignored";
  for (int i = 0; i < 9; ++i) key("backspace");
  EXPECT_EQ(cheat::t_inputStr->text(), "") << "the prompt goes last";
  key("backspace");
  type("x", false);
  EXPECT_EQ(cheat::t_inputStr->text(), "x");
  key("return");
  EXPECT_EQ(cheat::t_inputStr->text(), "> ");
  EXPECT_NE(cheat::t_key->text().find("unlock map all\nunlock upgrade all"), std::string::npos);
}

TEST_F(Console, BattleCommandsSpawnHealAndPayCoinsInABattleOnly) {
  run("make units");
  EXPECT_EQ(allies(), 0u) << "not in the lobby";
  EXPECT_TRUE(log.has({"runs only in a battle"}));

  test::StartBattle(w);
  const size_t start = allies();
  run("make units");
  EXPECT_EQ(allies(), start + 11);
  run("make unit 512");
  EXPECT_EQ(allies(), start + 12);
  run("make unit 77777");
  EXPECT_EQ(allies(), start + 12) << "an id neither table has";

  const int coin = game::StageManager::coin();
  run("coin 250");
  run("coin 250");
  EXPECT_EQ(game::StageManager::coin(), coin + 500);

  eng::Time::set_time_scale(0);  // no regeneration between the command and the check
  run("heal hp low");
  for (auto& [id, u] : game::Units::pool_ally) EXPECT_FLOAT_EQ(u->var->hp(), 0.1f);
  run("heal");
  for (auto& [id, u] : game::Units::pool_ally) EXPECT_FLOAT_EQ(u->var->hp(), u->var->hp_max());
  eng::Time::set_time_scale(1);

  run("xx abc");
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.0f) << "a word is not a speed";
  run("xx 2");
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 2.0f);
  eng::Time::set_time_scale(1);

  run("hide ui");
  eng::GameObject* hud = game::v::trUI()->find("window/hud");
  EXPECT_FALSE(hud->find("battle/btn_sell")->active_self());
  EXPECT_FALSE(hud->find("battle/progress_wave/layout/btn_nextWave")->active_self());
  run("show ui");
  EXPECT_TRUE(hud->find("battle/btn_sell")->active_self());
  EXPECT_TRUE(cheat::isInput) << "running a command keeps the console open";
}

TEST_F(Console, DevelopNowFinishesRunningResearchesOnly) {
  const std::string running = "12." + game::tool::DateTimeToStr(game::time::now());
  struct Case {
    std::string before, after;
  } cases[] = {{"", ""}, {"lock", "lock"}, {"reward.5", "reward.5"}, {running, "12.20001004000000"}};
  for (const auto& c : cases) {
    userData::set_tech_0(c.before);
    run("develop now");
    EXPECT_EQ(userData::tech(0), c.after) << "slot \"" << c.before << "\"";
  }
}

TEST_F(Console, SaveCommandsWriteOnlyIdsTheTablesHave) {
  run("unlock upgrade all");
  EXPECT_EQ(userData::unlocked_upgrade_itemIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}));
  run("set hk states");
  for (int id : userData::myTechIds()) EXPECT_TRUE(game::json_tech::data().contains(game::tool::StrN(id))) << id;
  for (int id : userData::myUnitIds()) EXPECT_TRUE(game::json_unit::data().contains(game::tool::StrN(id))) << id;
  EXPECT_EQ(userData::buff_ap(), 31);
  run("level max");
  EXPECT_EQ(userData::buff_hp(), game::json_upgrade_item::max_level(0) - 2);
  EXPECT_EQ(userData::buff_research_physics(), 199);
  run("level low");
  EXPECT_EQ(userData::buff_hp(), 0);
  EXPECT_EQ(userData::buff_research_physics(), 0);
  run("unlock map all");
  EXPECT_EQ(userData::clearedMapIds().size(), 29u);
}

TEST_F(Console, CheatOnMakesTheResearchFinishFree) {
  EXPECT_FALSE(game::Dialog_finishResearch::calls().cheat_isCheat());
  run("cheat on");
  EXPECT_TRUE(cheat::isCheat);
  EXPECT_TRUE(game::Dialog_finishResearch::calls().cheat_isCheat());
  run("cheat off");
  EXPECT_FALSE(game::Dialog_finishResearch::calls().cheat_isCheat());
}

}  // namespace
