// The ranking window drawn from given caches, and its six-hour refresh.
#include <gtest/gtest.h>

#include <chrono>

#include "data/TimeManager_stamp.h"
#include "data/json.h"
#include "data/json_leader.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/v.h"
#include "online/Rank.h"
#include "online/Rank_leftTime.h"
#include "online/Rank_ui.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "tests/online/rank_world.h"

namespace {

using eng::BackendCall;
using game::Rank;
using game::Rank_ui;
using test::RankWorld;

// Takes the extra field as raw text so a test can leave parts out: "0_250" has no country and "2"
// has neither age nor country.
Rank::Record rec(const std::string& id, const std::string& score, const std::string& extra) {
  return {{"RotationCount", "1"}, {"RecordId", id}, {"Score", score}, {"ExtraData", extra}};
}

class RankWindow : public ::testing::Test {
 protected:
  RankWorld w;
  // Walks the full path from the UI root instead of using Rank::trContent, so it also checks where
  // the window hangs. A rank without a row gives null.
  static eng::GameObject* row(int rank) {
    return game::v::trUI()->find("window/rank/layout/scrollView/viewport/content/" + std::to_string(rank));
  }
  static std::string text(eng::GameObject* from, const std::string& path) { return RankWorld::text(from, path); }
  static std::string window_text(const std::string& path) { return RankWorld::text(Rank::tr.get(), path); }
  // Counts what the player would see: hidden children are skipped, and so is the child named
  // "item", which is not a ranked row.
  static int rows() {
    int n = 0;
    for (const auto& c : Rank::trContent->children()) n += c->active_self() && c->name() != "item";
    return n;
  }
};

// The sign picks the era and is then dropped, so -3000 reads "BC 3000". Zero falls on the AD side,
// and Korean puts no prefix before a positive year.
TEST_F(RankWindow, ErasReadInTheLanguageOfThePlayer) {
  struct Case {
    long long age;
    const char* lang;
    const char* era;
  } cases[] = {{-3000, "en", "BC 3000"}, {250, "en", "AD 250"}, {0, "en", "AD 0"},
               {-3000, "kr", "기원전 3000년"}, {250, "kr", "250년"}};
  for (const Case& c : cases) EXPECT_EQ(Rank_ui::Era(c.age, c.lang), c.era) << c.age << " " << c.lang;
}

// The last two digits are looked at before the last one: 111 ends in 11 and takes "th", while 101
// ends in 01 and takes "st".
TEST_F(RankWindow, OrdinalsTakeTheEndingOfTheirLastDigitsExceptElevenToThirteen) {
  const char* expected[] = {"1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",
                            "9th",  "10th", "11th", "12th", "13th", "14th", "15th", "16th",
                            "17th", "18th", "19th", "20th", "21st", "22nd", "23rd"};
  for (int n = 1; n <= 23; ++n) EXPECT_EQ(Rank::Ordinal(n), expected[n - 1]);
  EXPECT_EQ(Rank::Ordinal(101), "101st");
  EXPECT_EQ(Rank::Ordinal(111), "111th");
  EXPECT_EQ(Rank::Ordinal(112), "112th");
  EXPECT_EQ(Rank::Ordinal(1002), "1002nd");
}

TEST_F(RankWindow, RowsComeFromTheCachesWithTheirLeadersErasFlagsAndTheOwnRank) {
  // The map key is the rank that gets drawn. Rank 4 is left out on purpose, so five records must
  // give five rows numbered 1, 2, 3, 5 and 6.
  Rank::data_total = {{1, rec("Ace", "9000", "1_-3000_KR")},
                      {2, rec("<b>x</b>", "5000", "0_250")},
                      {3, rec("Lone", "4000", "2")},
                      {5, rec("Ghost", "100", "99_1900_de")},
                      {6, rec("Sneaky", "50", "0_0_../../x")}};
  Rank::data_personal = {{"Rank", "3"}, {"RecordId", "Lone"}};
  Rank::Show();
  ASSERT_TRUE(game::states::isOpened("rank"));
  EXPECT_EQ(rows(), 5);
  EXPECT_FALSE(RankWorld::active(Rank::tr.get(), "layout/t_empty"));
  EXPECT_EQ(window_text("layout/t_title"), game::json::strUI(92));
  // The score line comes from the save, not from the cached record: Lone's row holds 4000, yet the
  // window shows the 1310 of a new save.
  EXPECT_EQ(window_text("layout/t_score"), game::json::strUI(102) + " : 1310");
  EXPECT_EQ(window_text("layout/t_rank"), "3rd");

  eng::GameObject* ace = row(1);
  ASSERT_TRUE(ace);
  EXPECT_EQ(text(ace, "rank/t"), "1");
  EXPECT_EQ(text(ace, "name/t_name"), "Ace");
  EXPECT_EQ(text(ace, "name/t_desc"), game::json_leader::name(1) + ", BC 3000");
  EXPECT_EQ(text(ace, "score/t"), "9000");
  EXPECT_EQ(ace->find("name/icon")->get_component<eng::Image>()->sprite(), "icon/leader/1");
  EXPECT_TRUE(RankWorld::active(ace, "name/icon_country"));
  EXPECT_EQ(ace->find("name/icon_country")->get_component<eng::Image>()->sprite(), "icon/flag/KR");
  EXPECT_FALSE(RankWorld::active(ace, "selector"));

  // Another player's markup is drawn as typed; two fields leave the flag hidden.
  eng::Label* name = row(2)->find("name/t_name")->get_component<eng::Label>();
  EXPECT_EQ(name->text(), "<b>x</b>");
  EXPECT_FALSE(name->rich_text());
  EXPECT_FALSE(RankWorld::active(row(2), "name/icon_country"));
  EXPECT_EQ(text(row(2), "name/t_desc"), game::json_leader::name(0) + ", AD 250");

  // One field: the age takes its default; the own row is marked.
  EXPECT_EQ(text(row(3), "name/t_desc"), game::json_leader::name(2) + ", BC 5500");
  EXPECT_TRUE(RankWorld::active(row(3), "selector"));

  // A gap in the ranks stays a gap; an unknown leader shows no leader; a lower-case code finds its flag.
  EXPECT_EQ(row(4), nullptr);
  EXPECT_EQ(text(row(5), "rank/t"), "5");
  EXPECT_EQ(text(row(5), "name/t_desc"), "AD 1900");
  EXPECT_FALSE(RankWorld::active(row(5), "name/icon"));
  EXPECT_EQ(row(5)->find("name/icon_country")->get_component<eng::Image>()->sprite(), "icon/flag/DE");
  // A country field that is not two letters never reaches a resource path.
  EXPECT_FALSE(RankWorld::active(row(6), "name/icon_country"));
  EXPECT_EQ(Rank_ui::FlagSprite("../../x"), "");
  EXPECT_EQ(Rank_ui::FlagSprite("ZZ"), "") << "no sprite for it";
  EXPECT_EQ(Rank_ui::FlagSprite("K1"), "");
}

// The cut is at twelve characters, not bytes. A Hangul syllable takes three bytes in UTF-8, so the
// fourteen-syllable name keeps 36 of its 42 bytes and no syllable is split.
TEST_F(RankWindow, LongNamesAreCutAndOpeningAgainRebuildsTheRows) {
  Rank::data_total = {{1, rec("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "10", "0_0_US")}, {2, rec("가나다라마바사아자차카타파하", "5", "0_0")}};
  Rank::Show();
  EXPECT_EQ(text(row(1), "name/t_name"), "ABCDEFGHIJKL");
  EXPECT_EQ(text(row(2), "name/t_name"), "가나다라마바사아자차카타");
  // Nothing was put in data_personal, so the window has no own rank to show and falls back to a
  // dash.
  EXPECT_EQ(window_text("layout/t_rank"), "-");
  Rank::OnHide();
  // Lets the closing window run for some frames before it is opened again.
  w.frames(20);
  Rank::data_total.erase(2);
  Rank::Show();
  w.frames(1);
  // One record is left in the cache, so a row kept from the first opening would raise this count.
  EXPECT_EQ(rows(), 1);
}

TEST_F(RankWindow, EmptyCachesShowTheEmptyTextAndStillTheScore) {
  Rank::Show();
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(RankWorld::active(Rank::tr.get(), "layout/t_empty"));
  EXPECT_EQ(window_text("layout/t_empty"), game::json::strUI(101));
  EXPECT_EQ(window_text("layout/t_rank"), "-");
  // With both caches empty the score can only have been worked out from the save.
  EXPECT_EQ(window_text("layout/t_score"), game::json::strUI(102) + " : 1310");
}

// The new save does not own leader 3. Show must stop at the alert before it opens the window or
// attaches the countdown component to the system object.
TEST_F(RankWindow, ALeaderNotOwnedGetsTheAlertAndNoWindowOrTimer) {
  game::Lobby::focused_leaderId = 3;
  Rank::Show();
  EXPECT_FALSE(game::states::isOpened("rank"));
  EXPECT_TRUE(game::states::isOpened("dialog"));
  EXPECT_EQ(RankWorld::text(game::Dialog::tr.get(), "layout/t_desc"), game::json::strUI(166));
  EXPECT_EQ(game::v::trSystem()->get_component<game::Rank_leftTime>(), nullptr);
}

TEST_F(RankWindow, TheTimerRefreshesOncePerSixHoursWhetherOrNotTheWindowIsOpen) {
  // Stamps the start of the period, so the countdown below begins at the full six hours.
  game::TimeManager_stamp::Check(Rank::STAMP);
  Rank::Show();
  w.frames(3);
  EXPECT_EQ(window_text("layout/t_desc"), "Next Update :  6h");
  Rank::OnHide();
  // These frames run with the window closed and the period not yet over, so no fetch may go out.
  w.frames(30);
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRange), 0);

  // Moves the game's checked time instead of waiting. The 120 frames that follow give the refresh
  // time to finish and would also show a second one.
  game::time::checkedTime += std::chrono::hours(6);
  w.frames(120);
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRange), 1);
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardShow), 1);
  // The new best went to the board on the way, so the lists hold the player.
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRecord), 1);
  EXPECT_EQ(Rank::data_personal["Rank"], "1");

  // Five of the next six hours pass: still one fetch in total, and one hour left on the countdown
  // when the window opens again.
  game::time::checkedTime += std::chrono::hours(5);
  w.frames(120);
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRange), 1);
  Rank::Show();
  w.frames(2);
  EXPECT_EQ(window_text("layout/t_desc"), "Next Update :  1h");
  // The refreshed personal rank "1" reaches the window as an ordinal.
  EXPECT_EQ(window_text("layout/t_rank"), "1st");
}

}  // namespace
