// The quests: the saved map, the one hook and its daily gate on whole UTC dates, the migrations,
// and the claims, which are recorded and saved before they pay.
#include <gtest/gtest.h>

#include "data/json_config.h"
#include "data/prefs.h"
#include "platform/ui/image.h"
#include "tests/economy/economy_world.h"
#include "tests/support/utc.h"

namespace {

using economy_test::EconomyWorld;
using game::Quest;
using game::userData;
using lobby_test::LobbyWorld;

// Starts a row's claim as its tap does.
void Quest_item_start(const std::string& id) {
  game::Quest_item* row = Quest::item(id);
  ASSERT_NE(row, nullptr);
  row->start(row->Press());
}

void set_now(game::DateTime t) {
  game::time::checkedTime = t;
  game::time::offset = 0;
}

TEST(Quests, AFreshSaveCountsTheDailyQuestsOnceAtTheLobbyAndOnlyTheFirstOnTheNextUtcDay) {
  EconomyWorld w;
  for (const auto& [id, row] : game::json_quest::data()) EXPECT_EQ(EconomyWorld::entry(id), "progress_0") << id;
  w.run(game::Lobby::Show());
  for (const char* q : {"19", "20", "21", "22"}) EXPECT_EQ(EconomyWorld::entry(q), "progress_1") << q;
  // Later the same day nothing moves.
  LobbyWorld::advance_clock(6 * 3600);
  w.run(game::Lobby::Show());
  for (const char* q : {"19", "20", "21", "22"}) EXPECT_EQ(EconomyWorld::entry(q), "progress_1") << q;
  // The next UTC date moves the first daily quest only: one gate for all of them.
  LobbyWorld::advance_clock(12 * 3600);
  w.run(game::Lobby::Show());
  EXPECT_EQ(EconomyWorld::entry("19"), "progress_2");
  for (const char* q : {"20", "21", "22"}) EXPECT_EQ(EconomyWorld::entry(q), "progress_1") << q;
  // The count is in the save file, not only in memory.
  EXPECT_NE(EconomyWorld::save_file(), "");
  EXPECT_NE(userData::data_outgame["quest"].find("19*progress_2"), std::string::npos);
}

TEST(Quests, TheDailyGateComparesWholeUtcDatesNeverTheDayOfTheMonth) {
  struct Case {
    const char* what;
    game::DateTime last, now;
    bool advances;
  };
  const Case cases[] = {
      {"5 March to 5 April", test::utc(2027, 3, 5, 10), test::utc(2027, 4, 5, 9), true},
      {"5 March to 5 March a year on", test::utc(2027, 3, 5, 10), test::utc(2028, 3, 5, 10), true},
      {"later the same UTC date", test::utc(2027, 3, 5, 0, 0, 1), test::utc(2027, 3, 5, 23, 59, 59), false},
      {"just past UTC midnight", test::utc(2027, 3, 5, 23, 59, 59), test::utc(2027, 3, 6, 0, 0, 0), true},
  };
  EconomyWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Quest::set_entry("20", "progress_3");
    userData::set_attendance(game::tool::DateTimeToStrTime(c.last));
    set_now(c.now);
    Quest::Progress(20);
    EXPECT_EQ(EconomyWorld::entry("20"), c.advances ? "progress_4" : "progress_3");
    EXPECT_EQ(userData::attendance(), game::tool::DateTimeToStrTime(c.advances ? c.now : c.last));
  }
  // A daily quest at count 0 is counted whatever the gate says.
  Quest::set_entry("21", "progress_0");
  Quest::Progress(21);
  EXPECT_EQ(EconomyWorld::entry("21"), "progress_1");
}

TEST(Quests, ARepeatableQuestCountsDuringABattleWithoutSavingAndACompleteOneNeverMoves) {
  EconomyWorld w;
  const std::string before = EconomyWorld::save_file();
  game::states::isIngamePlay = true;
  Quest::set_entry("25", "progress_49");
  Quest::Progress(25);
  EXPECT_EQ(EconomyWorld::entry("25"), "progress_50");
  EXPECT_TRUE(Quest::isNew);  // 50 of 50: the badge lights at once
  EXPECT_TRUE(LobbyWorld::ui("window/hud/menu/btn_quest/badgeNew")->active_self());
  EXPECT_EQ(EconomyWorld::save_file(), before);
  game::states::isIngamePlay = false;
  Quest::Progress(25);
  EXPECT_NE(EconomyWorld::save_file(), before);

  Quest::set_entry("9", "complete_0");
  Quest::Progress(9);
  EXPECT_EQ(EconomyWorld::entry("9"), "complete_0");
  // Unknown quests change nothing.
  const auto map = Quest::data;
  Quest::Progress(6);
  Quest::Progress(999);
  EXPECT_EQ(Quest::data, map);
}

TEST(Quests, TheMigrationsFillTheLaterQuestsAndCountOwnedResearchesOnceInMemoryOnly) {
  test::TempDir dir;
  {
    LobbyWorld first(dir.path());
    userData::data_outgame["quest"] = "0*progress_2.19*progress_4.26*progress_0.27*progress_5";
    userData::set_myTechIds({125, 117, 56});
    ASSERT_TRUE(userData::Save());
  }
  EconomyWorld w(dir.path());
  EXPECT_EQ(EconomyWorld::entry("0"), "progress_2");
  EXPECT_EQ(EconomyWorld::entry("19"), "progress_4");
  EXPECT_EQ(EconomyWorld::entry("26"), "progress_1");  // research 125 owned
  EXPECT_EQ(EconomyWorld::entry("27"), "progress_5");  // already counted: left as it is
  EXPECT_EQ(EconomyWorld::entry("32"), "progress_1");  // research 56, added, then counted
  for (int id = 23; id <= 37; ++id)
    if (id != 26 && id != 27 && id != 32) {
      EXPECT_EQ(EconomyWorld::entry(game::tool::StrN(id)), "progress_0") << id;
    }
  // The first migration wrote the model; the count of 26 waits for the next write of the map.
  const std::string saved = userData::data_outgame["quest"];
  EXPECT_NE(saved.find("37*progress_0"), std::string::npos);
  EXPECT_NE(saved.find("26*progress_0"), std::string::npos);
  EXPECT_TRUE(game::prefs::Get_bool(Quest::kFixedData20240504));
  EXPECT_TRUE(game::prefs::Get_bool(Quest::kFixedData4));
  // Marked done: a second run changes nothing.
  Quest::set_entry("26", "progress_0");
  Quest::FixData4();
  EXPECT_EQ(EconomyWorld::entry("26"), "progress_0");
}

struct ClaimCase {
  const char* what;
  const char* repeat;
  const char* reward;
  const char* max;
  int count;
  int gems, ideas;
  bool award;
  const char* after;
};

TEST(QuestClaims, EachClaimPaysWholeMaximaRecordsItsEntryAndTheIdeaPieceAward) {
  const ClaimCase cases[] = {
      {"repeatable gems", "1", "gem_50", "10", 23, 100, 0, true, "progress_3"},
      {"one-off gems", "", "gem_50", "10", 23, 100, 0, true, "complete_0"},
      {"repeatable ideas", "1", "idea_2", "10", 23, 0, 4, true, "progress_3"},
      {"unknown kind pays the award only", "1", "coin_9", "10", 10, 0, 0, true, "progress_0"},
      {"below the maximum", "1", "gem_50", "10", 9, 0, 0, false, "progress_9"},
      {"a maximum of 0 is never claimable", "1", "gem_50", "0", 5, 0, 0, false, "progress_5"},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.what);
    EconomyWorld w({}, {.quest = {{"5", {{"repeat", c.repeat}, {"reward", c.reward}, {"progress_max", c.max}}}}});
    const int award = game::json_config::GetInt("increase_ideapiece_quest");
    ASSERT_GT(award, 0);
    Quest::set_entry("5", "progress_" + game::tool::StrN(c.count));
    const int gems = w.value("GEM"), ideas = w.value("IDEA"), pieces = w.value("IDEA_PIECE");
    auto* row = Quest::item("5");
    ASSERT_NE(row, nullptr);
    w.run(row->Press());
    EXPECT_EQ(w.value("GEM") - gems, c.gems);
    EXPECT_EQ(w.value("IDEA") * 100 + w.value("IDEA_PIECE") - (ideas * 100 + pieces), c.ideas * 100 + (c.award ? award : 0));
    EXPECT_EQ(EconomyWorld::entry("5"), c.after);
  }
}

TEST(QuestClaims, AClaimIsOnDiskBeforeItPaysSoADoubleTapALateWalletOrAKillPaysOnce) {
  test::TempDir dir;
  const economy_test::Edits edits{.quest = {{"5", {{"repeat", "1"}, {"reward", "gem_50"}, {"progress_max", "10"}}}}};
  int gems_before = 0;
  {
    EconomyWorld w(dir.path(), edits);
    Quest::set_entry("5", "progress_23");
    gems_before = w.value("GEM");
    Quest::Show();
    w.frames(30);
    // Every wallet answer comes late: the claim is still running when the second tap lands.
    w.fake->set_default(eng::FakeReply::delegate().after_frames(40));
    eng::GameObject* row = EconomyWorld::quest_row("5");
    ASSERT_NE(row, nullptr);
    w.tap(row);
    w.tap(row);
    EXPECT_TRUE(Quest::item("5")->isPress);
    // Recorded and written before any currency moved.
    EXPECT_EQ(EconomyWorld::entry("5"), "progress_3");
    EXPECT_NE(userData::data_outgame["quest"].find("5*progress_3"), std::string::npos);
    ASSERT_TRUE(w.until([] { return !Quest::item("5")->isPress; }));
    w.tap(row);
    w.frames(120);
    w.fake->set_default(eng::FakeReply::delegate());
    EXPECT_EQ(w.value("GEM") - gems_before, 100);
    EXPECT_EQ(EconomyWorld::entry("5"), "progress_3");
  }
  {
    // Killed mid-claim: the wallet never answers and the game ends with the claim unfinished.
    EconomyWorld w(dir.path(), edits);
    EXPECT_EQ(EconomyWorld::entry("5"), "progress_3");
    Quest::set_entry("5", "progress_10");
    Quest::Save_map();
    ASSERT_TRUE(userData::Save());
    w.fake->set_default(eng::FakeReply::never());
    Quest_item_start("5");
    w.frames(10);
    EXPECT_TRUE(Quest::item("5")->isPress);
  }
  EconomyWorld w(dir.path(), edits);
  EXPECT_EQ(EconomyWorld::entry("5"), "progress_0");
  EXPECT_FALSE(Quest::item("5")->isReward());
  const int gems = w.value("GEM");
  w.run(Quest::item("5")->Press());
  EXPECT_EQ(w.value("GEM"), gems);
}

TEST(QuestWindow, RowsShowTheirCountsRewardsAndStateAndAClaimableRowLeadsTheList) {
  EconomyWorld w({}, {.quest = {{"5", {{"repeat", "1"}, {"reward", "gem_50"}, {"progress_max", "10"}}}}});
  EXPECT_EQ(Quest::pool_items.size(), game::json_quest::data().size() - (game::json_quest::data().contains(std::string("6")) ? 1 : 0));
  EXPECT_EQ(EconomyWorld::quest_row("6"), nullptr);
  Quest::set_entry("5", "progress_30");
  Quest::set_entry("9", "complete_0");
  Quest::Show();
  EXPECT_TRUE(game::states::isOpened("quest"));
  // Opening counts quest 37 first, then the daily quests.
  EXPECT_EQ(EconomyWorld::entry("37"), "progress_1");
  EXPECT_EQ(EconomyWorld::entry("19"), "progress_1");

  struct Case {
    const char* id;
    const char* progress;
    bool bar, claim, done;
  };
  const Case cases[] = {
      {"20", "0 / 7", true, false, false},   // daily quests read one less on both sides
      {"8", "0 / 5", true, false, false},
      {"5", "30 / 10", false, true, false},  // three maxima: the reward still reads the table's 50
      {"9", "0 / 1", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    eng::GameObject* row = EconomyWorld::quest_row(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(LobbyWorld::text("window/quest/layout/scrollView/viewport/content/" + std::string(c.id) + "/layout/progress/t"),
              c.progress);
    EXPECT_EQ(row->find("layout/progress")->active_self(), c.bar);
    EXPECT_EQ(row->find("layout/btn_reward")->active_self(), c.claim);
    EXPECT_EQ(row->find("layout/completed")->active_self(), c.done);
    EXPECT_EQ(row->find("layout/name/t")->get_component<eng::Label>()->text(), game::json_quest::name(c.id));
  }
  EXPECT_EQ(LobbyWorld::text("window/quest/layout/scrollView/viewport/content/5/layout/reward/t"), "50");
  EXPECT_EQ(LobbyWorld::text("window/quest/layout/scrollView/viewport/content/5/layout/btn_reward/t"), game::json::strUI(2004));
  EXPECT_EQ(EconomyWorld::quest_row("37")->find("layout/sprite/icon")->get_component<eng::Image>()->sprite(), "icon/quest/6");
  EXPECT_EQ(LobbyWorld::text("window/quest/layout/t_title"), game::json::strUI(18));
  // The claimable rows stand first: the last one refreshed on top.
  eng::GameObject* content = LobbyWorld::ui("window/quest/layout/scrollView/viewport/content");
  std::vector<std::string> first;
  for (const auto& ch : content->children())
    if (ch->active_self() && first.size() < 2) first.push_back(ch->name());
  EXPECT_EQ(first.size(), 2u);
  for (const auto& name : first) EXPECT_TRUE(name == "5" || name == "37") << name;

  // A claim pays at once; the badge keeps its state until the window closes.
  Quest::Check_new();
  ASSERT_TRUE(Quest::isNew);
  const int gems = w.value("GEM");
  w.run(Quest::item("5")->Press());
  w.run(Quest::item("37")->Press());
  EXPECT_EQ(w.value("GEM") - gems, 150);
  EXPECT_TRUE(Quest::item("37")->obj_completed->active_self());
  EXPECT_TRUE(Quest::obj_badgeNew->active_self());
  Quest::Press_close();
  EXPECT_FALSE(game::states::isOpened("quest"));
  EXPECT_FALSE(Quest::obj_badgeNew->active_self());
}

}  // namespace
