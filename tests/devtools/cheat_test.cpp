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
#include "platform/world/navigation.h"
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
  // The world w is a member, so it is already built here and the system object that takes the
  // console component exists.
  void SetUp() override {
    game::config_sys::isCheat = true;
    game::v::trSystem()->add_component<cheat>();
    cheat::Init();
  }
  // The flag is static and outlives the fixture, so it is cleared here to keep the console off for
  // later tests.
  void TearDown() override { game::config_sys::isCheat = false; }

  // One key down, one frame, then the frame's input is over (as the frame loop ends it).
  void key(const std::string& name) {
    eng::Input::push_key(name);
    w.frame();
    eng::Input::end_frame();
  }
  // Types `text` key by key (space and the signs by their names), then Enter.
  void type(const std::string& text, bool enter = true) {
    // Each character costs one whole frame: "make units" with its Enter runs eleven. In a battle
    // the game moves on by that much before the command acts.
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
    // The backquote toggles, so pressing it while the console is open would shut it. That lets run
    // be called many times in a row.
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
  // With the flag set, the console opens only when no window is open or the lobby is the only one.
  // A second window on top of the lobby, or any other single window, keeps it shut.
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
    // The rest of the loop checks closing, which makes sense only after an opening. It also leaves
    // the console shut for the next case.
    if (!c.opens) continue;
    EXPECT_EQ(states::openedWindows.back(), "cheat");
    key("backquote");
    EXPECT_FALSE(cheat::isInput) << "the same key closes it";
    EXPECT_FALSE(states::isOpened("cheat"));
  }
}

TEST_F(Console, KeysBuildTheLineAndBackspaceCanEatThePrompt) {
  open();
  // Both '+' and '=' press the equals key, and the console writes "+" for it, so the '=' typed
  // here shows as "+" in the line.
  type("ab1,-.=", false);
  key("a");
  EXPECT_EQ(cheat::t_inputStr->text(), "> ab1,-.+a");
  key("tab");
  EXPECT_EQ(cheat::t_inputStr->text(), "> ab1,-.+a") << "a key with no piece is ignored";
  // The line holds eight typed pieces and the prompt, and the prompt "> " goes as a single piece,
  // so nine presses empty it.
  for (int i = 0; i < 9; ++i) key("backspace");
  EXPECT_EQ(cheat::t_inputStr->text(), "") << "the prompt goes last";
  // A backspace on the empty line does nothing, and typing goes on without a prompt until Enter
  // puts it back.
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
  // The battle may begin with allies of its own, so the checks count from here and not from zero.
  const size_t start = allies();
  run("make units");
  EXPECT_EQ(allies(), start + 11);
  run("make unit 512");
  EXPECT_EQ(allies(), start + 12);
  run("make unit 77777");
  EXPECT_EQ(allies(), start + 12) << "an id neither table has";

  // Two payments show that the command adds to the coins and doesn't set them. The check is exact,
  // so no other income may land during the frames spent typing.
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
  // The time scale is global, so it is put back before the remaining commands and for the tests
  // that follow.
  eng::Time::set_time_scale(1);

  run("hide ui");
  eng::GameObject* hud = game::v::trUI()->find("window/hud");
  EXPECT_FALSE(hud->find("battle/btn_sell")->active_self());
  EXPECT_FALSE(hud->find("battle/progress_wave/layout/btn_nextWave")->active_self());
  run("show ui");
  EXPECT_TRUE(hud->find("battle/btn_sell")->active_self());
  EXPECT_TRUE(cheat::isInput) << "running a command keeps the console open";
}

// The least distance from `p` to the path's legs.
float clearance(const std::vector<eng::Vec2>& path, eng::Vec2 p) {
  // A path with fewer than two points has no legs and returns this start value.
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i) {
    const eng::Vec2 a = path[i - 1], ab = path[i] - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // t is the place on the leg nearest to p, held between 0 and 1 so that it can't leave the
    // leg's ends. For the leg (-4, 0) to (4, 0) and p at the origin it is 4 * 8 / 64 = 0.5, the
    // middle, at distance 0. A leg of zero length takes t = 0 and avoids the division by zero.
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
    best = std::min(best, (a + ab * t - p).length());
  }
  return best;
}

// Counts direct children only, and a null map gives 0 because the loop's condition tests it first.
int trees(eng::GameObject* map) {
  int n = 0;
  for (size_t i = 0; map && i < map->child_count(); ++i) n += map->child(i)->name() == "tree";
  return n;
}

TEST_F(Console, BlockPutsATreeAtTheMapsOriginThatPathsGoRoundInABattleOnly) {
  open();  // in the lobby: the battle's windows would keep it shut
  test::StartBattle(w);
  eng::GameObject* map = game::v::trIngame()->find("layout/map");
  ASSERT_NE(map, nullptr);
  // The path is searched anew on each call, so the same lambda shows the way before and after the
  // tree is placed.
  const auto across = [] { return eng::Navigation::find_path({-4, 0}, {4, 0}); };
  ASSERT_EQ(across().size(), 2u) << "the camp's yard lies open: straight across the origin";

  states::stateScene = "result";  // the map is still there under the result window
  run("block");
  EXPECT_EQ(trees(map), 0) << "not outside a battle";
  EXPECT_TRUE(log.has({"\"block\" runs only in a battle"}));
  EXPECT_EQ(across().size(), 2u);
  states::stateScene = "battle";

  run("block ");
  EXPECT_EQ(trees(map), 0) << "the exact line only";
  run("block");
  ASSERT_EQ(trees(map), 1);
  eng::GameObject* tree = map->find("tree");
  EXPECT_EQ(tree->transform().position, (eng::Vec2{0, 0}));
  EXPECT_EQ(tree->transform().scale, (eng::Vec2{1, 1}));
  auto* blocker = tree->get_component<eng::NavBlocker>();
  ASSERT_NE(blocker, nullptr) << "the template's footprint";
  // The farthest corner of the footprint gives the bound for the last check, so a template with a
  // larger footprint needs no new number here.
  float reach = 0;  // how far the footprint reaches from the origin
  for (eng::Vec2 p : blocker->footprint) reach = std::max(reach, p.length());

  const auto round = across();
  ASSERT_GE(round.size(), 3u) << "round a corner now";
  EXPECT_NEAR(round.front().x, -4, 1e-3f);
  EXPECT_NEAR(round.back().x, 4, 1e-3f);
  for (size_t i = 1; i < round.size(); ++i)
    for (float t = 0; t <= 1; t += 0.02f) {
      // Each leg is sampled in steps of a fiftieth of its length, because a leg may cut across the
      // tree while both its ends lie outside.
      const eng::Vec2 p = round[i - 1] + (round[i] - round[i - 1]) * t;
      // Even-odd test: each footprint edge that crosses the height of p to its right flips the
      // answer, so an odd count means inside. b trails a by one and starts at the last corner,
      // which closes the outline. A level edge fails the first comparison, so its zero height is
      // never a divisor.
      bool inside = false;
      const auto& f = blocker->footprint;
      for (size_t a = 0, b = f.size() - 1; a < f.size(); b = a++)
        if ((f[a].y > p.y) != (f[b].y > p.y) && p.x < (f[b].x - f[a].x) * (p.y - f[a].y) / (f[b].y - f[a].y) + f[a].x)
          inside = !inside;
      EXPECT_FALSE(inside) << "a leg crosses the tree's footprint at " << p.x << ", " << p.y;
    }
  EXPECT_GT(clearance(round, {0, 0}), 0.1f);
  EXPECT_LT(clearance(round, {0, 0}), reach + 0.5f) << "close round it, not far away";
}

TEST_F(Console, DevelopNowFinishesRunningResearchesOnly) {
  // A running slot is a number, a dot and a time stamp. The command keeps the number and swaps the
  // stamp for 20001004000000. "reward.5" has a dot too and must stay as it is, so the dot alone
  // doesn't mark a running research.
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
  // There is a gap at 14, so the command can't simply fill a range from 0 to the highest id.
  EXPECT_EQ(userData::unlocked_upgrade_itemIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}));
  run("set hk states");
  // The save holds ids as numbers while the tables are keyed by text, hence the StrN.
  for (int id : userData::myTechIds()) EXPECT_TRUE(game::json_tech::data().contains(game::tool::StrN(id))) << id;
  for (int id : userData::myUnitIds()) EXPECT_TRUE(game::json_unit::data().contains(game::tool::StrN(id))) << id;
  EXPECT_EQ(userData::buff_ap(), 31);
  run("level max");
  // This bound is worked out from the table and follows a change in it, while the 199 below is
  // fixed.
  EXPECT_EQ(userData::buff_hp(), game::json_upgrade_item::max_level(0) - 2);
  EXPECT_EQ(userData::buff_research_physics(), 199);
  run("level low");
  EXPECT_EQ(userData::buff_hp(), 0);
  EXPECT_EQ(userData::buff_research_physics(), 0);
  run("unlock map all");
  EXPECT_EQ(userData::clearedMapIds().size(), 29u);
}

// The dialog asks through its calls() hook each time, so switching the cheat takes effect at once.
// The test ends with it off, since isCheat is static.
TEST_F(Console, CheatOnMakesTheResearchFinishFree) {
  EXPECT_FALSE(game::Dialog_finishResearch::calls().cheat_isCheat());
  run("cheat on");
  EXPECT_TRUE(cheat::isCheat);
  EXPECT_TRUE(game::Dialog_finishResearch::calls().cheat_isCheat());
  run("cheat off");
  EXPECT_FALSE(game::Dialog_finishResearch::calls().cheat_isCheat());
}

}  // namespace
