// The leader info window over the real template and tables: stat levels and locks, the stat tips,
// the next level's rewards and the close button.
#include <gtest/gtest.h>

#include "data/json_levelReward.h"
#include "data/json_upgrade_item.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "lobby/Lobby_leader_info.h"
#include "platform/ui/image.h"
#include "tests/lobby/windows_world.h"

namespace {

using game::Lobby_leader_info;
using game::userData;
using test::LobbyWorld;

// A row is named by its stat key, so one string reaches the row here, its entry in the upgrade
// item table and its press handler. Tests that go on to use the pointer assert it first, because a
// key without a row would otherwise be dereferenced.
eng::GameObject* row(const std::string& key) {
  return LobbyWorld::ui("window/leaderInfo/layout/scrollView/viewport/content/items/" + key);
}

// The world is a member, so each test gets a fresh one, built before SetUp runs. SetUp then starts
// a new save before the window is prepared, and a test sets its own levels and locks before it
// calls Show.
class LeaderInfo : public ::testing::Test {
 protected:
  LobbyWorld w;
  void SetUp() override {
    LobbyWorld::new_save();
    Lobby_leader_info::Pre();
  }
  static std::string tip_text() { return LobbyWorld::text(Lobby_leader_info::trTip.get(), "textbox/t"); }
};

TEST_F(LeaderInfo, EveryStatShowsItsLevelPlusOneItsNameIconAndLock) {
  // Levels are stored from 0 and shown from 1: the stored 4 reads "5" in the hp row. The ap level
  // is left alone and reads "1", which is what a level of 0 shows.
  userData::set_buff("buff_hp", 4);
  const int hp_item = game::tool::ToInt(game::json_upgrade_item::id("hp"));
  // Only the hp item is in the unlocked list, so the same Show has to hide the lock on one row and
  // keep it on the other.
  userData::set_unlocked_upgrade_itemIds({hp_item});
  Lobby_leader_info::Show();
  EXPECT_TRUE(game::states::isOpened(Lobby_leader_info::key));
  EXPECT_EQ(LobbyWorld::text(row("hp"), "t_value"), "5");
  EXPECT_EQ(LobbyWorld::text(row("hp"), "t"), game::json_upgrade_item::name(hp_item));
  EXPECT_EQ(row("hp")->find("icon")->get_component<eng::Image>()->sprite(), "icon/upgrade_item/" + game::tool::StrN(hp_item));
  EXPECT_FALSE(LobbyWorld::active(row("hp"), "lock"));
  EXPECT_EQ(LobbyWorld::text(row("ap"), "t_value"), "1");
  EXPECT_TRUE(LobbyWorld::active(row("ap"), "lock"));
  // Walks the window's own stat table rather than a copied list, so a stat added there without a
  // row or a name fails here. The trace names the key at fault.
  for (const auto& s : Lobby_leader_info::kStats) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(row(s.key));
    EXPECT_NE(LobbyWorld::text(row(s.key), "t"), "") << "every stat of the table takes part in the leader's stats";
  }
  EXPECT_EQ(LobbyWorld::text(Lobby_leader_info::tr.get(), "layout/t_title"), game::json::strUI(107));
}

TEST_F(LeaderInfo, TheNextLevelsRewardComesFromTheLevelRewardTableOrReadsADash) {
  userData::set_levelID_leader(0);
  Lobby_leader_info::Show();
  // Level ids are text in the reward table, so the row after level 0 is looked up as "1". Both
  // labels must show that row's text unchanged.
  const game::Record* next = game::json_levelReward::data().find(std::string("1"));
  ASSERT_TRUE(next);
  EXPECT_EQ(Lobby_leader_info::t_nextLevelGem->text(), std::string(next->text("gem")));
  EXPECT_EQ(Lobby_leader_info::t_nextLevelIdea->text(), std::string(next->text("idea")));
  // The last level has no next row.
  userData::set_levelID_leader(static_cast<int>(game::json_levelReward::data().size()) - 1);
  // SetUI redraws the window that is already open. Ids run from 0, so with 30 rows, say, the last
  // level is 29, a lookup of 30 finds no row and both labels fall back to a dash.
  Lobby_leader_info::SetUI();
  EXPECT_EQ(Lobby_leader_info::t_nextLevelGem->text(), "-");
  EXPECT_EQ(Lobby_leader_info::t_nextLevelIdea->text(), "-");
}

TEST_F(LeaderInfo, AStatTipShowsItsDescriptionAndTheLevelThatUnlocksIt) {
  Lobby_leader_info::Show();
  // A stat that a level reward row unlocks, and one that none does.
  std::string unlocked_by_level, never;
  // Takes the first stat of each kind from the tables instead of naming them, so a change of the
  // reward rows does not break the test. An empty level id means that no reward row unlocks the
  // stat.
  for (const auto& s : Lobby_leader_info::kStats) {
    if (!Lobby_leader_info::GetLevelId(s.key).empty()) {
      if (unlocked_by_level.empty()) unlocked_by_level = s.key;
    } else if (never.empty()) {
      never = s.key;
    }
  }
  // A stat unlocked by a level has to exist, or the main check would have nothing to test. The
  // other kind may be absent, and its check further down is skipped then.
  ASSERT_FALSE(unlocked_by_level.empty());
  w.tap(row(unlocked_by_level));
  EXPECT_TRUE(Lobby_leader_info::trTip->active_self());
  EXPECT_EQ(LobbyWorld::text(Lobby_leader_info::trTip.get(), "textbox/t_title"),
            LobbyWorld::text(row(unlocked_by_level), "t"));
  std::string line = game::json::strUI(156);
  // GetLevelId returns the id of the reward row, counted from 0, while players see levels from 1:
  // a row id of 3 is written as level 4. The "##" placeholder must be in the string, since replace
  // throws when find returns npos.
  line.replace(line.find("##"), 2, game::tool::StrN(game::tool::ToInt(Lobby_leader_info::GetLevelId(unlocked_by_level)) + 1));
  // The unlock line follows the description after a line break, so it is searched for within the
  // text. The stat without a level is compared for equality below, which proves that no such line
  // is added to it.
  EXPECT_NE(tip_text().find("\n<color=#6F3D28>" + line + "</color>"), std::string::npos) << tip_text();
  if (!never.empty()) {
    Lobby_leader_info::Press_item(never);
    int desc = 0;
    for (const auto& s : Lobby_leader_info::kStats)
      if (never == s.key) desc = s.desc;
    EXPECT_EQ(tip_text(), game::json::strUI(desc));
  }
  // A tap on the tip closes it.
  Lobby_leader_info::Press_tip();
  EXPECT_FALSE(Lobby_leader_info::trTip->active_self());
}

// A tip is titled with the name of the row it opens from (the upgrade item's name: "Scholarship"
// for research_speed), not the stat's generic caption, in every language and for every stat.
TEST_F(LeaderInfo, EveryStatsTipIsTitledWithItsUpgradeItemsName) {
  // The window is shown again after each language change, so that its rows are filled with that
  // language's names before the tips are compared with them.
  for (const char* lang : {"en", "de", "kr"}) {
    SCOPED_TRACE(lang);
    userData::set_language(lang);
    Lobby_leader_info::Show();
    int rows = 0;
    for (const auto& [id, r] : game::json_upgrade_item::data()) {
      // The upgrade item table also holds items that do not belong to the leader. Their leader
      // column is empty and the window need not have a row for them.
      if (r.text("leader").empty()) continue;
      const std::string key(r.text("key"));
      SCOPED_TRACE(key);
      ASSERT_TRUE(row(key));
      // Rows below the scroll view's fold take no tap here; the press is what a tap runs.
      Lobby_leader_info::Press_item(key);
      ASSERT_TRUE(Lobby_leader_info::trTip->active_self());
      const std::string title = LobbyWorld::text(Lobby_leader_info::trTip.get(), "textbox/t_title");
      EXPECT_EQ(title, game::json_upgrade_item::name(id));
      EXPECT_EQ(title, LobbyWorld::text(row(key), "t"));
      EXPECT_NE(title, "");
      Lobby_leader_info::Press_tip();
      ++rows;
    }
    // Guards the loop above: if the filter skipped too much, the checks inside it would pass
    // without testing anything. The number has to follow the table when leader items are added or
    // removed.
    EXPECT_EQ(rows, 17);
    const int scholarship = game::tool::ToInt(game::json_upgrade_item::id("research_speed"));
    Lobby_leader_info::Press_item("research_speed");
    EXPECT_EQ(LobbyWorld::text(Lobby_leader_info::trTip.get(), "textbox/t_title"), game::json_upgrade_item::name(scholarship));
    // Shows that the two sources give different texts for this stat in the current language. If
    // they were equal, the title check before it could not tell which one the tip used.
    EXPECT_NE(game::json_upgrade_item::name(scholarship), game::json::strUIs("research_speed"));
    Lobby_leader_info::OnHide();
  }
  // A key no leader item raises keeps its own text.
  EXPECT_EQ(Lobby_leader_info::StatName("knockback"), game::json::strUIs("knockback"));
}

TEST_F(LeaderInfo, TheFirstLevelRowNamingAStatIsItsUnlockLevel) {
  // Stops after the first row that names a stat. A later row may name the same stat again, and its
  // id would then rightly differ from the unlock level.
  for (const auto& [level, r] : game::json_levelReward::data()) {
    const std::string key(r.text("upgrade"));
    if (key.empty()) continue;
    EXPECT_EQ(Lobby_leader_info::GetLevelId(key), level);
    break;
  }
  // An unknown key gives an empty id rather than an error, the same answer as for a stat that no
  // level unlocks.
  EXPECT_EQ(Lobby_leader_info::GetLevelId("no such stat"), "");
}

TEST_F(LeaderInfo, TheCloseButtonClosesOnceTheTutorialIsDoneAndOtherwiseOnlyAtItsStep) {
  // The tutorial counts as done while this key is set. The assert below confirms it, so that the
  // close is not the doing of some tutorial step.
  userData::data_outgame["IS_TUTORIAL"] = "1";
  Lobby_leader_info::Show();
  ASSERT_TRUE(game::Tutorial::isTutorialClear());
  Lobby_leader_info::Press_close();
  EXPECT_FALSE(game::states::isOpened(Lobby_leader_info::key));

  // Without the key the tutorial is running again, and at step 3 the same press has to be ignored.
  userData::data_outgame.erase("IS_TUTORIAL");
  game::Tutorial::processId = 3;
  Lobby_leader_info::Show();
  Lobby_leader_info::Press_close();
  EXPECT_TRUE(game::states::isOpened(Lobby_leader_info::key)) << "another tutorial step leaves it open";
}

TEST_F(LeaderInfo, OpeningAnotherWindowClosesIt) {
  Lobby_leader_info::Show();
  // Raises the shared event directly instead of opening a second window, so the test depends on
  // this window's listener alone.
  game::states::OnHideWindowsAll.raise();
  EXPECT_FALSE(game::states::isOpened(Lobby_leader_info::key));
}

}  // namespace
